#include "window/window.h"

#include <utility>

namespace tovik {

Window::Window() {
  for (const ControlRow& row : controls) {
    Control& control = at(row.id);
    control.text = row.text;
    control.value = row.value;
    control.visible = row.visible;
    control.enabled = row.enabled;
    control.picture = row.picture;
  }
}

void Window::changed(Id id, Property property) {
  if (listener_) {
    listener_(id, property);
  }
}

template <typename T> void Window::assign(Id id, T Control::*member, T value, Property property) {
  T& current = at(id).*member;
  if (current != value) {
    current = std::move(value);
    changed(id, property);
  }
}

void Window::setText(Id id, std::string text) {
  assign(id, &Control::text, std::move(text), Property::Text);
}

void Window::setVisible(Id id, bool visible) {
  assign(id, &Control::visible, visible, Property::Visible);
}

void Window::setEnabled(Id id, bool enabled) {
  assign(id, &Control::enabled, enabled, Property::Enabled);
}

void Window::setPicture(Id id, std::string picture) {
  assign(id, &Control::picture, std::move(picture), Property::Picture);
}

void Window::addItem(Id id, std::string entry) {
  at(id).list.push_back(std::move(entry));
  changed(id, Property::List);
}

void Window::setValue(Id id, std::int16_t value) {
  Control& control = at(id);
  if (control.value == value) {
    return;
  }
  control.value = value;
  changed(id, Property::Value);
  if (rowOf(id).kind == Kind::CheckBox && clickHandlers_[index(id)]) {
    clickHandlers_[index(id)]();
  }
}

void Window::select(Id id) {
  const Id frame = rowOf(id).container;
  for (const ControlRow& row : controls) {
    if (row.kind == Kind::OptionButton && row.container == frame && row.id != id) {
      if (at(row.id).value != 0) {
        at(row.id).value = 0;
        changed(row.id, Property::Value);
      }
    }
  }
  if (at(id).value == 0) {
    at(id).value = 1;
    changed(id, Property::Value);
  }
}

bool Window::live(Id id) const {
  for (Id c = id;; c = rowOf(c).container) {
    if (!(*this)[c].visible || !(*this)[c].enabled) {
      return false;
    }
    if (c == Id::frmMain) {
      return true;
    }
  }
}

void Window::onClick(Id checkBox, ClickHandler handler) {
  clickHandlers_[index(checkBox)] = std::move(handler);
}

} // namespace tovik
