#include "ui/binders.h"

#include "qtcore/modeltext.h"
#include "ui/accessibility.h"
#include "ui/checkstate.h"
#include "ui/fontandpictures.h"
#include "ui/keys.h"
#include "ui/legibility.h"
#include "ui/link.h"
#include "ui/resultbox.h"
#include "ui/widgetfactory.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QModelIndex>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QString>
#include <QWheelEvent>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tovik::ui {

void Binder::mirror(Property property) {
  switch (property) {
  case Property::Visible:
    widget()->setVisible(model().visible);
    break;
  case Property::Enabled:
    widget()->setEnabled(model().enabled);
    break;
  default:
    break;
  }
}

bool Binder::filter(QEvent&) {
  return false;
}

namespace {

QWidget* widgetIn(View view, Id id) {
  return view.widgets[static_cast<std::size_t>(id)];
}

// The window itself: its caption. The program shows it when it is ready.
class FormBinder : public Binder {
public:
  using Binder::Binder;
  void mirror(Property property) override {
    if (property == Property::Text) {
      widget()->setWindowTitle(qText(model().text));
    }
  }
};

class FrameBinder : public Binder {
public:
  using Binder::Binder;
  void mirror(Property property) override {
    if (property == Property::Text) {
      static_cast<QGroupBox*>(widget())->setTitle(qText(model().text));
    }
    Binder::mirror(property);
  }
};

class LabelBinder : public Binder {
public:
  LabelBinder(View view, Id id) : Binder(view, id) {
    if ((rowOf(id).look & style::link) != 0) {
      makeLink(*label(), [this] { user().click(id_); });
    }
  }

  void mirror(Property property) override {
    if (property == Property::Text) {
      label()->setText(qText(model().text));
      fit();
      nameAfterCaption(id_, view_.widgets);
    }
    Binder::mirror(property);
  }

  bool filter(QEvent& event) override {
    if (event.type() == QEvent::MouseButtonRelease) {
      const auto& mouse = static_cast<QMouseEvent&>(event);
      if (mouse.button() == Qt::LeftButton && label()->rect().contains(mouse.position().toPoint())) {
        user().click(id_);
      }
    }
    return false;
  }

private:
  QLabel* label() const { return static_cast<QLabel*>(widget()); }

  // A caption too long for one line (the detail line listing three
  // problems) wraps, and its label grows to show every line.
  void fit() {
    const ControlRow& row = rowOf(id_);
    const QRect laidOut = placeOf(row);
    // Most captions fit on their line, which is cheap to tell; laying out the
    // wrapped text is left to those that do not.
    if (label()->fontMetrics().horizontalAdvance(label()->text()) <= laidOut.width()) {
      label()->setGeometry(laidOut);
      return;
    }
    std::vector<QRect> neighbours;
    for (const ControlRow& other : controls) {
      if (other.container == row.container && other.id != id_ && other.kind != Kind::Form) {
        neighbours.push_back(placeOf(other));
      }
    }
    label()->setGeometry(labelGeometry(laidOut, label()->heightForWidth(laidOut.width()),
                                       widgetOf(row.container)->height(), neighbours));
  }
};

class PictureBinder : public Binder {
public:
  using Binder::Binder;
  void mirror(Property property) override {
    Binder::mirror(property);
    if (property != Property::Visible && property != Property::Picture) {
      return;
    }
    auto* const label = static_cast<QLabel*>(widget());
    showPicture(*label, model().picture, model().visible);
    const bool warning = model().picture == warningPicture;
    label->setAccessibleName(warning ? QCoreApplication::translate("MainWindow", "Warning") : QString());
    label->setAccessibleDescription(
        warning ? QCoreApplication::translate("MainWindow", "Warning: see the detail line") : QString());
  }
};

class PushButtonBinder : public Binder {
public:
  PushButtonBinder(View view, Id id) : Binder(view, id) {
    QObject::connect(button(), &QAbstractButton::clicked, window(), [this] { user().click(id_); });
  }

  void mirror(Property property) override {
    if (property == Property::Text) {
      button()->setText(qText(model().text));
    }
    Binder::mirror(property);
  }

  // Return and keypad Enter press the button as Space does.
  bool filter(QEvent& event) override {
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease) {
      return false;
    }
    const auto& key = static_cast<QKeyEvent&>(event);
    if (!pressesButton(key.key())) {
      return false;
    }
    QKeyEvent space(key.type(), Qt::Key_Space, key.modifiers() & ~Qt::KeypadModifier, QStringLiteral(" "),
                    key.isAutoRepeat());
    QCoreApplication::sendEvent(button(), &space);
    return true;
  }

private:
  QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// A text box, or the text field of a combo box. The model keeps a box to its
// limit, whatever route changed it: a full box refuses a typed character
// wherever the cursor stands, a paste keeps what fits, and a text loaded
// longer may be shortened. (The line edit's own limit would cut a text that
// an assistive tool inserts to its first characters.)
class TextBinder : public Binder {
public:
  TextBinder(View view, Id id, QLineEdit* edit) : Binder(view, id), edit_(edit) {
    QObject::connect(edit_, &QLineEdit::textChanged, window(), [this](const QString& text) { edited(text); });
  }

  void mirror(Property property) override {
    if (property == Property::Text) {
      if (!forwarding()) {
        showText();
      }
    } else if (property == Property::Enabled && rowOf(id_).kind == Kind::TextBox) {
      // A disabled box (the result) stays readable: the person can neither
      // edit nor focus it.
      edit_->setReadOnly(!model().enabled);
      edit_->setFocusPolicy(model().enabled ? Qt::StrongFocus : Qt::NoFocus);
    } else {
      Binder::mirror(property);
    }
  }

  bool filter(QEvent& event) override {
    if (event.type() == QEvent::KeyPress) {
      const auto& key = static_cast<QKeyEvent&>(event);
      const ClassicKey classic = classicKey(key.key(), key.modifiers());
      user().keyDown(id_, classic.code, classic.shift);
    }
    return false;
  }

protected:
  // Writes the model's text, keeping the cursor where it was.
  virtual void showText() {
    const QString text = qText(model().text);
    const auto scope = mirroringScope();
    if (edit_->text() != text) {
      const int cursor = edit_->cursorPosition();
      edit_->setText(text);
      edit_->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
    }
  }

  QLineEdit* edit_;

private:
  void edited(const QString& text) {
    if (mirroring()) {
      return;
    }
    // What the model cuts, it cuts from what was inserted, which ends at the
    // cursor: the cursor keeps its distance from the end of the text.
    const qsizetype fromEnd = text.size() - edit_->cursorPosition();
    const Edit edit = [&] {
      const auto scope = forwardingScope();
      return user().type(id_, text.toStdString());
    }();
    if (edit == Edit::Taken) {
      return;
    }
    showText();
    if (edit == Edit::Cut) {
      edit_->setCursorPosition(static_cast<int>(std::max<qsizetype>(0, edit_->text().size() - fromEnd)));
    }
  }
};

class ResultBinder : public TextBinder {
public:
  ResultBinder(View view, Id id) : TextBinder(view, id, static_cast<QLineEdit*>(widgetIn(view, id))) {}

protected:
  void showText() override {
    const auto scope = mirroringScope();
    static_cast<ResultBox*>(edit_)->showResult(qText(model().text));
  }
};

// Holds back what the widgets tell assistive technology while it lives.
class AccessibilitySilence {
public:
  AccessibilitySilence() : previous_(QAccessible::installUpdateHandler([](QAccessibleEvent*) {})) {}
  ~AccessibilitySilence() { QAccessible::installUpdateHandler(previous_); }
  AccessibilitySilence(const AccessibilitySilence&) = delete;
  AccessibilitySilence& operator=(const AccessibilitySilence&) = delete;

private:
  QAccessible::UpdateHandler previous_;
};

// The audio rate: an editable text with a list of entries. Keys and the
// wheel step a closed list from the model's text, never from the combo box's
// own current entry, which is the last one picked or opened on, not a value
// typed or stepped to since.
class ListBinder : public TextBinder {
public:
  ListBinder(View view, Id id)
      : TextBinder(view, id, static_cast<QComboBox*>(widgetIn(view, id))->lineEdit()) {
    QObject::connect(combo(), &QComboBox::activated, window(), [this](int entry) {
      if (entry >= 0) {
        user().pick(id_, static_cast<std::size_t>(entry));
      }
      showText();
    });
    QObject::connect(edit_, &QLineEdit::textChanged, window(), [this] { selectListedEntry(); });
  }

  void mirror(Property property) override {
    if (property == Property::List) {
      showList();
    } else {
      TextBinder::mirror(property);
    }
  }

  bool filter(QEvent& event) override {
    const bool open = combo()->view()->isVisible();
    if (!open && opensList(event)) {
      selectNamedEntry();
    }
    if (event.type() == QEvent::Wheel && !open) {
      if (const int turn = static_cast<QWheelEvent&>(event).angleDelta().y(); turn != 0) {
        user().step(id_, turn > 0 ? Arrow::Up : Arrow::Down);
      }
      return true;
    }
    TextBinder::filter(event);
    if (event.type() == QEvent::KeyPress && !open) {
      const auto& key = static_cast<QKeyEvent&>(event);
      if (const std::optional<Arrow> arrow = arrowStep(Kind::ComboBox, key.key(), key.modifiers())) {
        user().step(id_, *arrow);
        return true;
      }
    }
    return false;
  }

private:
  // The keys and clicks with which the combo box opens its list.
  static bool opensList(const QEvent& event) {
    if (event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick) {
      return true;
    }
    if (event.type() != QEvent::KeyPress) {
      return false;
    }
    const auto& key = static_cast<const QKeyEvent&>(event);
    return key.key() == Qt::Key_F4 || key.modifiers().testFlag(Qt::AltModifier);
  }

  // The list opens on the entry that the text names, selected as it opens:
  // a screen reader hears a new entry of the combo box as a new name of the
  // focused box, which it presents again after the new text (Orca 48), so a
  // step or a typed rate changes only the text. The cursor stays.
  void selectNamedEntry() {
    const QString text = qText(model().text);
    if (const int entry = combo()->findText(text); entry >= 0 && entry != combo()->currentIndex()) {
      const int cursor = edit_->cursorPosition();
      const auto scope = mirroringScope();
      combo()->setCurrentIndex(entry);
      edit_->setCursorPosition(cursor);
    }
  }

  // The list's selected entry is the one the text names, or none, whatever
  // changed the text: a screen reader reads it as the box's value (Orca 48
  // says "Audio 64 editable combo box 56" while the list still selects 56).
  // It is moved with nothing told, as the list is closed: Orca hears a new
  // selection as a new value of the focused box, which it would say again
  // after the new text.
  void selectListedEntry() {
    QItemSelectionModel* const selection = combo()->view()->selectionModel();
    const int entry = combo()->findText(edit_->text());
    const QModelIndex index =
        entry >= 0 ? combo()->model()->index(entry, combo()->modelColumn()) : QModelIndex();
    const QModelIndexList selected = selection->selectedIndexes();
    if (selected.size() == (index.isValid() ? 1 : 0) && (selected.isEmpty() || selected.first() == index)) {
      return;
    }
    const AccessibilitySilence silence;
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  }

  QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }

  void showList() {
    {
      const auto scope = mirroringScope();
      const QSignalBlocker blocker(combo());
      // Entries are only ever appended to the model's list.
      const std::vector<std::string>& list = model().list;
      if (static_cast<std::size_t>(combo()->count()) > list.size()) {
        combo()->clear();
      }
      for (auto i = static_cast<std::size_t>(combo()->count()); i < list.size(); ++i) {
        combo()->addItem(qText(list[i]));
      }
    }
    // Filling the list put its first entry into the text; the text is the model's.
    showText();
    selectListedEntry();
  }
};

// A check box or an option button: its caption and its value, which a click
// on it, an arrow key or an assistive tool's toggle changes and which the
// model then decides.
class ValueBinder : public Binder {
public:
  using Binder::Binder;

  void mirror(Property property) override {
    if (property == Property::Value) {
      if (!forwarding()) {
        showValue();
      }
    } else if (property == Property::Text) {
      button()->setText(qText(model().text));
    } else {
      Binder::mirror(property);
    }
  }

protected:
  QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
  virtual void showValue() = 0;

  void forwardClick() {
    {
      const auto scope = forwardingScope();
      user().click(id_);
    }
    showValue();
  }
};

// The model decides a check box's next value: a person toggles between
// unticked and ticked, and only a stored value greys it.
class CheckBinder : public ValueBinder {
public:
  CheckBinder(View view, Id id) : ValueBinder(view, id) {
    QObject::connect(box(), checkStateChanged, window(), [this] {
      if (!mirroring()) {
        forwardClick();
      }
    });
  }

  bool filter(QEvent& event) override {
    if (event.type() == QEvent::FocusIn || event.type() == QEvent::FocusOut) {
      colourControl(*box(), rowOf(id_), window()->palette());
    }
    return false;
  }

private:
  QCheckBox* box() const { return static_cast<QCheckBox*>(widget()); }

  void showValue() override {
    const std::int16_t value = model().value;
    const auto scope = mirroringScope();
    box()->setCheckState(value == 0 ? Qt::Unchecked : (value == 1 ? Qt::Checked : Qt::PartiallyChecked));
    // Only a greyed box cycles through grey; from grey a click ticks it.
    box()->setTristate(value != 0 && value != 1);
  }
};

// Of an option group only the selected button is a stop of the Tab key,
// whichever way the focus comes. Qt takes the Tab stop from the group's other
// buttons only when one of them gains the focus, so left to Qt a group first
// entered backwards would stop on its last button, selected or not.
class OptionBinder : public ValueBinder {
public:
  OptionBinder(View view, Id id) : ValueBinder(view, id) {
    QObject::connect(button(), &QAbstractButton::toggled, window(), [this](bool on) { toggled(on); });
  }

  // The arrow keys select the next button of the group, all round.
  bool filter(QEvent& event) override {
    if (event.type() != QEvent::KeyPress) {
      return false;
    }
    const auto& key = static_cast<QKeyEvent&>(event);
    const std::optional<Arrow> arrow = arrowStep(Kind::OptionButton, key.key(), key.modifiers());
    if (!arrow) {
      return false;
    }
    user().step(id_, *arrow);
    if (const Id now = user().focused(); rowOf(now).kind == Kind::OptionButton && now != id_) {
      widgetOf(now)->setFocus(*arrow == Arrow::Down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }
    return true;
  }

private:
  void showValue() override {
    const auto scope = mirroringScope();
    if (model().value != 0) {
      button()->setChecked(true);
    } else if (button()->isChecked()) {
      // The checked button of an exclusive group refuses to be unchecked.
      button()->setAutoExclusive(false);
      button()->setChecked(false);
      button()->setAutoExclusive(true);
    }
    button()->setFocusPolicy(model().value != 0 ? Qt::StrongFocus : Qt::ClickFocus);
  }

  // A button that Qt unchecks follows the one it checks, which tells the model.
  void toggled(bool on) {
    if (mirroring() || !on) {
      return;
    }
    forwardClick();
    if (model().value != 0) {
      return;
    }
    // Refused: the button the model keeps selected shows it again.
    for (const Id button : optionGroup(id_)) {
      if (view_.model[button].value != 0) {
        auto* const selected = static_cast<QAbstractButton*>(widgetOf(button));
        const QSignalBlocker blocker(selected);
        selected->setChecked(true);
      }
    }
  }
};

} // namespace

std::unique_ptr<Binder> bind(View view, const ControlRow& row) {
  switch (row.kind) {
  case Kind::Form:
    return std::make_unique<FormBinder>(view, row.id);
  case Kind::Frame:
    return std::make_unique<FrameBinder>(view, row.id);
  case Kind::Label:
    return std::make_unique<LabelBinder>(view, row.id);
  case Kind::Picture:
    return std::make_unique<PictureBinder>(view, row.id);
  case Kind::PushButton:
    return std::make_unique<PushButtonBinder>(view, row.id);
  case Kind::TextBox:
    if ((row.look & style::result) != 0) {
      return std::make_unique<ResultBinder>(view, row.id);
    }
    return std::make_unique<TextBinder>(view, row.id, static_cast<QLineEdit*>(widgetIn(view, row.id)));
  case Kind::ComboBox:
    return std::make_unique<ListBinder>(view, row.id);
  case Kind::CheckBox:
    return std::make_unique<CheckBinder>(view, row.id);
  case Kind::OptionButton:
    return std::make_unique<OptionBinder>(view, row.id);
  }
  return nullptr;
}

} // namespace tovik::ui
