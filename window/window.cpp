#include "window/window.h"

#include <utility>

namespace tovik {

Window::Window() {
  for (const ControlSpec& spec : controls) {
    Control& control = at(spec.id);
    control.text = spec.text;
    control.value = spec.value;
    control.visible = spec.visible;
    control.enabled = spec.enabled;
    control.picture = spec.picture;
  }
}

void Window::changed(Id id, Property property) {
  if (listener_) {
    listener_(id, property);
  }
}

void Window::setText(Id id, std::string text) {
  Control& control = at(id);
  if (control.text != text) {
    control.text = std::move(text);
    changed(id, Property::Text);
  }
}

void Window::setVisible(Id id, bool visible) {
  Control& control = at(id);
  if (control.visible != visible) {
    control.visible = visible;
    changed(id, Property::Visible);
  }
}

void Window::setEnabled(Id id, bool enabled) {
  Control& control = at(id);
  if (control.enabled != enabled) {
    control.enabled = enabled;
    changed(id, Property::Enabled);
  }
}

void Window::setPicture(Id id, std::string picture) {
  Control& control = at(id);
  if (control.picture != picture) {
    control.picture = std::move(picture);
    changed(id, Property::Picture);
  }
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
  if (specOf(id).kind == Kind::CheckBox && clickHandlers_[index(id)]) {
    clickHandlers_[index(id)]();
  }
}

void Window::select(Id id) {
  const Id frame = specOf(id).container;
  for (const ControlSpec& spec : controls) {
    if (spec.kind == Kind::OptionButton && spec.container == frame && spec.id != id) {
      if (at(spec.id).value != 0) {
        at(spec.id).value = 0;
        changed(spec.id, Property::Value);
      }
    }
  }
  if (at(id).value == 0) {
    at(id).value = 1;
    changed(id, Property::Value);
  }
}

bool Window::live(Id id) const {
  for (Id c = id;; c = specOf(c).container) {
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
