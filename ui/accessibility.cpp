#include "ui/accessibility.h"

#include "qtcore/modeltext.h"
#include "ui/accessibletext.h"
#include "ui/link.h"
#include "window/answer.h"
#include "window/storedinputs.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>

#include <array>
#include <cstddef>
#include <string_view>

namespace tovik::ui {

namespace {

// Inputs named after a label beside them, for assistive technology, with
// their unit spelled out as the description: the stored inputs, as their
// table gives them, and the result box. A label is the buddy of the first
// input listed with it, which names it where the platform labels a widget by
// relation rather than by name (combo boxes on Linux).
struct Caption {
  Id label;
  Id input;
  std::string_view suffix;
  std::string_view description;
};

constexpr std::array<Caption, stored::inputs.size() + 1> captions = [] {
  std::array<Caption, stored::inputs.size() + 1> all{};
  std::size_t i = 0;
  for (const stored::Input& input : stored::inputs) {
    all[i++] = {input.caption, input.control, input.spokenSuffix, input.unit};
  }
  all[i] = {resultCaption, resultBox(), "", "in kilobits per second"};
  return all;
}();

// What the buttons that a caption names already do, for assistive technology.
struct Purpose {
  Id control;
  std::string_view description;
};

constexpr Purpose purposes[] = {
    {Id::optVideo, "Shows the video bit rate that fills the file"},
    {Id::optAudio, "Shows the audio bit rate that the video leaves in the file"},
    {Id::chkStandardAudio, "Rounds the audio bit rate down to the best standard rate"},
    {Id::cmdDefault, "Saves the inputs as the defaults"},
    {Id::cmdRestore, "Puts the saved defaults back into the inputs"},
};

QWidget& widgetOf(const ControlWidgets& widgets, Id id) {
  return *widgets[static_cast<std::size_t>(id)];
}

// Sets what a screen reader says a control is, and what more it says of it,
// on the control and on the object that holds its focus (a combo box's text
// field).
void setSpokenName(QWidget& control, const QString& name) {
  control.setAccessibleName(name);
  if (auto* combo = qobject_cast<QComboBox*>(&control); combo != nullptr && combo->lineEdit() != nullptr) {
    combo->lineEdit()->setAccessibleName(name);
  }
}

void setSpokenDescription(QWidget& control, const QString& description) {
  control.setAccessibleDescription(description);
  if (auto* combo = qobject_cast<QComboBox*>(&control); combo != nullptr && combo->lineEdit() != nullptr) {
    combo->lineEdit()->setAccessibleDescription(description);
  }
}

} // namespace

void installAccessibleInterfaces() {
  static const bool installed = [] {
    for (const QAccessible::InterfaceFactory factory : {lineEditInterface, linkInterface}) {
      QAccessible::installFactory(factory);
    }
    return true;
  }();
  Q_UNUSED(installed);
}

void describeControls(const ControlWidgets& widgets) {
  for (const Caption& caption : captions) {
    setSpokenDescription(widgetOf(widgets, caption.input), qText(caption.description));
  }
  for (const Purpose& purpose : purposes) {
    setSpokenDescription(widgetOf(widgets, purpose.control), qText(purpose.description));
  }
}

void nameAfterCaption(Id label, const ControlWidgets& widgets) {
  auto& caption = static_cast<QLabel&>(widgetOf(widgets, label));
  for (const Caption& named : captions) {
    if (named.label == label) {
      QWidget& input = widgetOf(widgets, named.input);
      setSpokenName(input, caption.text() + qText(named.suffix));
      if (caption.buddy() == nullptr) {
        caption.setBuddy(&input);
      }
    }
  }
}

} // namespace tovik::ui
