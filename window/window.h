#pragma once

#include "window/controls.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The state of the window's controls and the rules of their events that hold
// whoever changes them: a check box assigned a new value runs its click
// handler at once; every other assignment runs nothing.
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

class Window {
public:
  using ChangeListener = std::function<void(Id, Property)>;
  using ClickHandler = std::function<void()>;

  // Creates every control in its creation state.
  Window();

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
  // Visible and enabled, with every container visible: it takes user events.
  bool live(Id id) const;

  void onClick(Id checkBox, ClickHandler handler);
  // Told of every property that changes, for a view to mirror it.
  void onChange(ChangeListener listener) { listener_ = std::move(listener); }

private:
  static std::size_t index(Id id) { return static_cast<std::size_t>(id); }
  Control& at(Id id) { return controls_[index(id)]; }
  void changed(Id id, Property property);
  // Sets one property and tells the listener, when the value is new.
  template <typename T> void assign(Id id, T Control::*member, T value, Property property);

  std::array<Control, controlCount> controls_;
  std::array<ClickHandler, controlCount> clickHandlers_;
  ChangeListener listener_;
};

} // namespace tovik
