/*
 * Holds every control's state and handlers in arrays indexed by Id, plus weak references to change
 * listeners. Setters go through assign, which tells listeners only when a value really changes.
 * setValue on a check box also raises its click, and select keeps one option of a group set. A
 * Subscription owns its listener while the window keeps only weak_ptrs, so an ended subscription
 * stops being told and is pruned at the next subscribe.
 */
#include "window/window.h"

#include <memory>
#include <utility>
#include <vector>

namespace tovik {

// Copies each table row's creation values; lists start empty and handlers unset.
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
  // By index and with a strong reference: a listener may subscribe another,
  // or end its own subscription, while it is told.
  for (std::size_t i = 0; i < listeners_.size(); ++i) {
    if (const std::shared_ptr<const ChangeListener> listener = listeners_[i].lock()) {
      (*listener)(id, property);
    }
  }
}

Subscription Window::subscribe(ChangeListener listener) const {
  // Drops expired listeners first, so ended subscriptions do not pile up.
  std::erase_if(listeners_, [](const std::weak_ptr<const ChangeListener>& l) { return l.expired(); });
  auto shared = std::make_shared<const ChangeListener>(std::move(listener));
  listeners_.push_back(shared);
  return Subscription(std::move(shared));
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
  // Unlike assign, every addition is reported, duplicates included.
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
  // Listeners hear of the new value before the click handler runs.
  if (rowOf(id).kind == Kind::CheckBox) {
    raiseClick(id);
  }
}

void Window::select(Id id) {
  // The other buttons are cleared before this one is set, each change reported; selecting the
  // button already selected still clears the rest.
  for (const Id other : optionGroup(id)) {
    if (other != id && at(other).value != 0) {
      at(other).value = 0;
      changed(other, Property::Value);
    }
  }
  if (at(id).value == 0) {
    at(id).value = 1;
    changed(id, Property::Value);
  }
}

void Window::setHandlers(Id id, Handlers handlers) {
  handlers_[index(id)] = std::move(handlers);
}

void Window::raiseKeyDown(Id id, int keyCode, int shift) {
  // An unset handler is skipped, so the event runs nothing.
  if (const auto& handler = handlers_[index(id)].keyDown) {
    handler(keyCode, shift);
  }
}

void Window::raiseLostFocus(Id id) {
  if (const auto& handler = handlers_[index(id)].lostFocus) {
    handler();
  }
}

void Window::raiseClick(Id id) {
  if (const auto& handler = handlers_[index(id)].click) {
    handler();
  }
}

} // namespace tovik
