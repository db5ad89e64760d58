#pragma once

#include "window/controls.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The state of the window's controls, the handlers their events run, and the
// rules of those events that hold whoever changes a control: a check box
// assigned a new value runs its click handler at once; every other
// assignment runs nothing.
namespace tovik {

enum class Property { Text, Value, Visible, Enabled, List, Picture };

struct Control {
  std::string text; // a box's text, any other control's caption
  std::int16_t value = 0;
  bool visible = true;
  bool enabled = true;
  std::vector<std::string> list;
  std::string picture;
};

// The handlers of one control's events; an event with none runs nothing.
struct Handlers {
  std::function<void(int keyCode, int shift)> keyDown = nullptr;
  std::function<void()> lostFocus = nullptr;
  std::function<void()> click = nullptr;
};

using ChangeListener = std::function<void(Id, Property)>;

// Keeps a change listener subscribed for as long as it lives, or until
// cancel(). It may outlive the window it listens to.
class Subscription {
public:
  Subscription() = default;
  void cancel() { listener_.reset(); }

private:
  friend class Window;
  explicit Subscription(std::shared_ptr<const ChangeListener> listener) : listener_(std::move(listener)) {}
  std::shared_ptr<const ChangeListener> listener_;
};

class Window {
public:
  // Creates every control in its creation state.
  Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const Control& operator[](Id id) const { return controls_[index(id)]; }

  void setText(Id id, std::string text);
  void setVisible(Id id, bool visible);
  void setEnabled(Id id, bool enabled);
  void setPicture(Id id, std::string picture);
  void addItem(Id id, std::string entry);
  // A check box runs its click handler, inside this call, when the value
  // changes; assigning the value it has runs nothing.
  void setValue(Id id, std::int16_t value);
  // Selects an option button and clears the others of its frame.
  void select(Id id);

  bool selected(Id id) const { return (*this)[id].value != 0; }

  // Each control's handlers are set once, by the window's logic.
  void setHandlers(Id id, Handlers handlers);
  void raiseKeyDown(Id id, int keyCode, int shift);
  void raiseLostFocus(Id id);
  void raiseClick(Id id);

  // Tells the listener of every property that changes, for a view to mirror
  // it, until the subscription ends. Any number may listen, each told in the
  // order they subscribed.
  [[nodiscard]] Subscription subscribe(ChangeListener listener) const;

private:
  static std::size_t index(Id id) { return static_cast<std::size_t>(id); }
  Control& at(Id id) { return controls_[index(id)]; }
  void changed(Id id, Property property);
  // Sets one property and tells the listeners, when the value is new.
  template <typename T> void assign(Id id, T Control::*member, T value, Property property);

  std::array<Control, controlCount> controls_;
  std::array<Handlers, controlCount> handlers_;
  // Listening changes no control, so a reader of the window may listen.
  mutable std::vector<std::weak_ptr<const ChangeListener>> listeners_;
};

} // namespace tovik
