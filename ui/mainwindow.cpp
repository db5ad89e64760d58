#include "ui/mainwindow.h"

#include "ui/accessibility.h"
#include "ui/accessibletext.h"
#include "ui/keys.h"
#include "ui/legibility.h"
#include "ui/look.h"
#include "ui/widgetfactory.h"
#include "ui/widgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QString>
#include <QWheelEvent>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tovik::ui {

namespace {

Qt::CheckState checkState(std::int16_t value) {
  if (value == 0) {
    return Qt::Unchecked;
  }
  return value == 1 ? Qt::Checked : Qt::PartiallyChecked;
}

// Writes a text the person did not type, keeping the cursor where it was.
void showText(QLineEdit* edit, const QString& text) {
  if (edit->text() == text) {
    return;
  }
  const QSignalBlocker blocker(edit);
  const int cursor = edit->cursorPosition();
  edit->setText(text);
  edit->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
}

// The option button after (or before) `from` in its group, all round.
Id neighbourOption(Id from, bool forward) {
  std::vector<Id> group;
  for (const ControlRow& row : controls) {
    if (row.kind == Kind::OptionButton && row.container == rowOf(from).container) {
      group.push_back(row.id);
    }
  }
  const auto at = static_cast<std::size_t>(std::find(group.begin(), group.end(), from) - group.begin());
  return group[(at + (forward ? 1 : group.size() - 1)) % group.size()];
}

bool listOpen(QWidget* combo) {
  return static_cast<QComboBox*>(combo)->view()->isVisible();
}

} // namespace

MainWindow::MainWindow(frmMain& form, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      form_(form) {
  setFont(windowFont());
  installTextInterface();
  setWindowIcon(QIcon(programIcon()));
  // No palette role holds the colour of the active window's border. The
  // classic one is the grey of the 3-D face, and Window is the role that Qt's
  // styles paint window backgrounds in, in light and dark themes alike.
  setBackgroundRole(QPalette::Window);
  setAutoFillBackground(true);

  for (const ControlRow& row : controls) {
    if (row.kind == Kind::Form) {
      setFixedSize(placeOf(row).size());
      widgets_[static_cast<std::size_t>(row.id)] = this;
    } else {
      widgets_[static_cast<std::size_t>(row.id)] = createControl(row, *widget(row.container));
    }
  }
  // The layout is in the pixels of the classic 3-D controls, which Qt's
  // Windows style draws at the sizes it assumes (13-pixel check marks, frame
  // captions on the border line); other styles cut some controls off.
  // Set before the controls show the model, so that the result is fitted to
  // the box the style draws.
  if (QStyle* const classic = classicStyle()) {
    setStyle(classic);
    for (QWidget* child : findChildren<QWidget*>()) {
      child->setStyle(classic);
    }
  }
  for (const ControlRow& row : controls) {
    for (const Property property : {Property::Text, Property::Value, Property::Visible, Property::Enabled,
                                    Property::List, Property::Picture}) {
      mirror(row.id, property);
    }
    connectActions(row);
  }
  arrangeTabOrder();
  describeControls(widgets_);
  applyColours();

  modelChanges_ = form_.subscribe([this](Id id, Property property) { mirror(id, property); });
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
  widget(form_.user().focused())->setFocus();
}

MainWindow::~MainWindow() {
  // The widgets go after this body, and after the window's own part of the
  // object: what they signal on the way out (focus leaving a box, say) must
  // reach neither it nor the model.
  disconnect(qApp, &QApplication::focusChanged, this, nullptr);
  for (QObject* child : findChildren<QObject*>()) {
    child->disconnect(this);
    child->removeEventFilter(this);
  }
  modelChanges_.cancel();
}

QWidget* MainWindow::widget(Id id) const {
  return widgets_[static_cast<std::size_t>(id)];
}

void MainWindow::connectActions(const ControlRow& row) {
  const Id id = row.id;
  QWidget* const w = widget(id);
  switch (row.kind) {
  case Kind::TextBox:
    connect(static_cast<QLineEdit*>(w), &QLineEdit::textEdited, this,
            [this, id](const QString& text) { typed(id, text); });
    w->installEventFilter(this);
    break;
  case Kind::ComboBox: {
    auto* combo = static_cast<QComboBox*>(w);
    connect(combo->lineEdit(), &QLineEdit::textEdited, this,
            [this, id](const QString& text) { typed(id, text); });
    // A pick from the open list, never an assignment. (The keys and the wheel
    // that step the closed list go through eventFilter.)
    connect(combo, &QComboBox::activated, this, [this, id](int entry) {
      if (entry >= 0) {
        form_.user().pick(id, static_cast<std::size_t>(entry));
      }
      showModelInInputs();
    });
    w->installEventFilter(this);
    break;
  }
  case Kind::OptionButton:
  case Kind::CheckBox:
  case Kind::PushButton:
    connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, this, [this, id] {
      form_.user().click(id);
      showModelInInputs();
    });
    if (row.kind != Kind::CheckBox) {
      w->installEventFilter(this);
    }
    break;
  case Kind::Label:
    w->installEventFilter(this);
    if ((row.look & style::link) != 0) {
      // A label takes no Tab stop, so the keyboard opens the link with the
      // help key (F1) from anywhere in the window, as a click would.
      auto* const key = new QShortcut(QKeySequence::HelpContents, this);
      connect(key, &QShortcut::activated, this, [this, id] { form_.user().click(id); });
    }
    break;
  case Kind::Form:
  case Kind::Frame:
  case Kind::Picture:
    break;
  }
}

void MainWindow::arrangeTabOrder() {
  std::vector<const ControlRow*> order;
  for (const ControlRow& row : controls) {
    if (takesFocus(row.kind) && row.tabIndex >= 0) {
      order.push_back(&row);
    }
  }
  std::sort(order.begin(), order.end(),
            [](const ControlRow* a, const ControlRow* b) { return a->tabIndex < b->tabIndex; });
  for (std::size_t i = 1; i < order.size(); ++i) {
    setTabOrder(widget(order[i - 1]->id), widget(order[i]->id));
  }
}

void MainWindow::applyColours() {
  const QPalette& window = palette();
  for (const ControlRow& row : controls) {
    if (row.kind != Kind::Form && widget(row.id) != nullptr) { // null: not made yet
      colourControl(*widget(row.id), row, window);
    }
  }
}

void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) {
    applyColours();
  }
  QWidget::changeEvent(event);
}

// --- The model to the widgets ---

void MainWindow::mirror(Id id, Property property) {
  switch (property) {
  case Property::Text:
    mirrorText(id);
    break;
  case Property::Value:
    mirrorValue(id);
    break;
  case Property::Visible:
    // The program shows the window itself when it is ready.
    if (id != Id::frmMain) {
      widget(id)->setVisible(form_.model()[id].visible);
    }
    mirrorPicture(id);
    break;
  case Property::Enabled:
    mirrorEnabled(id);
    break;
  case Property::List:
    mirrorList(id);
    break;
  case Property::Picture:
    mirrorPicture(id);
    break;
  }
}

void MainWindow::mirrorText(Id id) {
  const Kind kind = rowOf(id).kind;
  QWidget* const w = widget(id);
  const QString text = qText(form_.model()[id].text);
  switch (kind) {
  case Kind::Form:
    setWindowTitle(text);
    break;
  case Kind::Frame:
    static_cast<QGroupBox*>(w)->setTitle(text);
    break;
  case Kind::OptionButton:
  case Kind::CheckBox:
  case Kind::PushButton:
    static_cast<QAbstractButton*>(w)->setText(text);
    break;
  case Kind::Label:
    static_cast<QLabel*>(w)->setText(text);
    fitLabel(id);
    nameAfterCaption(id, widgets_);
    break;
  case Kind::TextBox:
    showText(static_cast<QLineEdit*>(w), text);
    if (!form_.model()[id].enabled) {
      fitResult(*static_cast<QLineEdit*>(w));
    }
    break;
  case Kind::ComboBox: {
    // The list opens on the entry that the text names.
    auto* combo = static_cast<QComboBox*>(w);
    if (const int entry = combo->findText(text); entry >= 0 && entry != combo->currentIndex()) {
      const QSignalBlocker blocker(combo);
      combo->setCurrentIndex(entry);
    }
    showText(combo->lineEdit(), text);
    break;
  }
  case Kind::Picture:
    break;
  }
}

// A caption too long for one line (the detail line listing three problems)
// wraps, and its label grows to show every line.
void MainWindow::fitLabel(Id id) {
  const ControlRow& row = rowOf(id);
  auto* label = static_cast<QLabel*>(widget(id));
  const QRect laidOut = placeOf(row);
  // Most captions fit on their line, which is cheap to tell; laying out the
  // wrapped text is left to those that do not.
  if (label->fontMetrics().horizontalAdvance(label->text()) <= laidOut.width()) {
    label->setGeometry(laidOut);
    return;
  }
  std::vector<QRect> neighbours;
  for (const ControlRow& other : controls) {
    if (other.container == row.container && other.id != id && other.kind != Kind::Form) {
      neighbours.push_back(placeOf(other));
    }
  }
  label->setGeometry(labelGeometry(laidOut, label->heightForWidth(laidOut.width()),
                                   widget(row.container)->height(), neighbours));
}

void MainWindow::mirrorValue(Id id) {
  const std::int16_t value = form_.model()[id].value;
  switch (rowOf(id).kind) {
  case Kind::CheckBox: {
    auto* box = static_cast<QCheckBox*>(widget(id));
    const QSignalBlocker blocker(box);
    box->setCheckState(checkState(value));
    break;
  }
  case Kind::OptionButton: {
    auto* button = static_cast<QRadioButton*>(widget(id));
    const QSignalBlocker blocker(button);
    if (value != 0) {
      button->setChecked(true);
    } else if (button->isChecked()) {
      // The checked button of an exclusive group refuses to be unchecked.
      button->setAutoExclusive(false);
      button->setChecked(false);
      button->setAutoExclusive(true);
    }
    keepOptionStop(id);
    break;
  }
  default:
    break;
  }
}

// Of an option group only the selected button is a stop of the Tab key,
// whichever way the focus comes. (Qt takes the Tab stop from the group's
// other buttons only when one of them gains the focus, so a group first
// entered backwards stopped on its last button, selected or not.)
void MainWindow::keepOptionStop(Id id) {
  widget(id)->setFocusPolicy(form_.model()[id].value != 0 ? Qt::StrongFocus : Qt::ClickFocus);
}

void MainWindow::mirrorEnabled(Id id) {
  const bool enabled = form_.model()[id].enabled;
  QWidget* const w = widget(id);
  if (rowOf(id).kind == Kind::TextBox) {
    // A disabled box (the result) stays readable: the person can neither edit
    // nor focus it.
    auto* edit = static_cast<QLineEdit*>(w);
    edit->setReadOnly(!enabled);
    edit->setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
    return;
  }
  w->setEnabled(enabled);
}

void MainWindow::mirrorList(Id id) {
  if (rowOf(id).kind != Kind::ComboBox) {
    return;
  }
  auto* combo = static_cast<QComboBox*>(widget(id));
  {
    const QSignalBlocker comboBlocker(combo);
    const QSignalBlocker editBlocker(combo->lineEdit());
    // Entries are only ever appended to the model's list.
    const std::vector<std::string>& list = form_.model()[id].list;
    if (static_cast<std::size_t>(combo->count()) > list.size()) {
      combo->clear();
    }
    for (auto i = static_cast<std::size_t>(combo->count()); i < list.size(); ++i) {
      combo->addItem(qText(list[i]));
    }
  }
  // Filling the list put its first entry into the text; the text is the model's.
  mirrorText(id);
}

void MainWindow::mirrorPicture(Id id) {
  if (rowOf(id).kind != Kind::Picture) {
    return;
  }
  auto* label = static_cast<QLabel*>(widget(id));
  const Control& sign = form_.model()[id];
  showPicture(*label, sign.picture, sign.visible);
  const bool warning = sign.picture == warningPicture;
  label->setAccessibleName(warning ? tr("Warning") : QString());
  label->setAccessibleDescription(warning ? tr("Warning: see the detail line") : QString());
}

// A widget changes on its own when a person types or clicks, and the model may
// keep, refuse or reshape that (a text cut to its limit, a click on a greyed
// box) without announcing a change: the widgets a person can change show the
// model again.
void MainWindow::showModelInInputs() {
  for (const ControlRow& row : controls) {
    switch (row.kind) {
    case Kind::TextBox:
    case Kind::ComboBox:
      mirrorText(row.id);
      break;
    case Kind::CheckBox:
    case Kind::OptionButton:
      mirrorValue(row.id);
      break;
    default:
      break;
    }
  }
}

// --- The person to the model ---

void MainWindow::typed(Id id, const QString& text) {
  form_.user().type(id, text.toUtf8().toStdString());
  showModelInInputs();
}

void MainWindow::focusMoved(QWidget* now) {
  // Focus that goes to a message box or to a combo box's list, or away with
  // the window, stays with the control as far as the model is concerned.
  if (now == nullptr || now->window() != this) {
    return;
  }
  if (const std::optional<Id> id = controlOf(now); id && takesFocus(rowOf(*id).kind)) {
    form_.user().moveFocus(*id);
    if (rowOf(*id).kind == Kind::OptionButton) {
      // Qt makes a button that gains the focus its group's Tab stop; the
      // selected one stays it.
      for (const ControlRow& row : controls) {
        if (row.kind == Kind::OptionButton) {
          keepOptionStop(row.id);
        }
      }
    }
  }
}

// The arrow keys select the next button of the group, all round, as a click
// on it would.
void MainWindow::stepOption(Id from, bool forward) {
  const Id to = neighbourOption(from, forward);
  auto* const button = static_cast<QAbstractButton*>(widget(to));
  if (to == from || !button->isVisibleTo(this) || !button->isEnabled()) {
    return;
  }
  button->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  button->click();
}

// A key or the wheel steps a closed list from where the model's text stands.
// The combo box's own current entry is the last one picked or named, not a
// value typed since, so Qt's own stepping is never let through.
void MainWindow::stepList(Id combo, Arrow arrow) {
  const Control& box = form_.model()[combo];
  if (const std::optional<std::size_t> entry = entryForArrow(box.list, box.text, arrow)) {
    form_.user().pick(combo, *entry);
  }
  showModelInInputs();
}

std::optional<Id> MainWindow::controlOf(const QObject* object) const {
  // A part of a control (the text field of a combo box) counts as the control.
  for (; object != nullptr && object != this; object = object->parent()) {
    const auto found = std::find(widgets_.begin(), widgets_.end(), object);
    if (found != widgets_.end()) {
      return controls[static_cast<std::size_t>(found - widgets_.begin())].id;
    }
  }
  return std::nullopt;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const std::optional<Id> id = controlOf(watched);
  if (!id || watched != widget(*id)) {
    return QWidget::eventFilter(watched, event);
  }
  const Kind kind = rowOf(*id).kind;
  const bool keyPress = event->type() == QEvent::KeyPress;
  if (event->type() == QEvent::Paint && kind == Kind::TextBox &&
      paintCut(*static_cast<QLineEdit*>(watched))) {
    return true;
  }
  if (kind == Kind::PushButton && (keyPress || event->type() == QEvent::KeyRelease) &&
      pressesButton(static_cast<QKeyEvent*>(event)->key())) {
    const auto* key = static_cast<QKeyEvent*>(event);
    QKeyEvent space(key->type(), Qt::Key_Space, key->modifiers() & ~Qt::KeypadModifier, QStringLiteral(" "),
                    key->isAutoRepeat());
    QCoreApplication::sendEvent(watched, &space);
    return true;
  }
  if (kind == Kind::OptionButton && keyPress) {
    if (const std::optional<bool> forward = optionStep(static_cast<QKeyEvent*>(event)->key())) {
      stepOption(*id, *forward);
      return true;
    }
  }
  if (keyPress && (kind == Kind::TextBox || kind == Kind::ComboBox)) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const ClassicKey classic = classicKey(key->key(), key->modifiers());
    form_.user().keyDown(*id, classic.code, classic.shift);
    if (kind == Kind::ComboBox && !listOpen(widget(*id))) {
      if (const std::optional<Arrow> arrow = listStep(key->key(), key->modifiers())) {
        stepList(*id, *arrow);
        return true;
      }
    }
  }
  if (event->type() == QEvent::Wheel && kind == Kind::ComboBox && !listOpen(widget(*id))) {
    if (const int turn = static_cast<QWheelEvent*>(event)->angleDelta().y(); turn != 0) {
      stepList(*id, turn > 0 ? Arrow::Up : Arrow::Down);
    }
    return true;
  }
  if (event->type() == QEvent::MouseButtonRelease && kind == Kind::Label) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && widget(*id)->rect().contains(mouse->position().toPoint())) {
      form_.user().click(*id);
    }
  }
  return QWidget::eventFilter(watched, event);
}

} // namespace tovik::ui
