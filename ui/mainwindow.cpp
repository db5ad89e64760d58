#include "ui/mainwindow.h"

#include "ui/legibility.h"
#include "ui/look.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QString>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tovik::ui {

namespace {

// A check box whose next state the model decides: a click is forwarded and
// the model's value mirrored back, so a person toggles between unticked and
// ticked and never reaches the greyed state that only a stored value gives.
class CheckBox : public QCheckBox {
public:
  using QCheckBox::QCheckBox;

protected:
  void nextCheckState() override {}
};

// Sets the name and description on a control and, for a combo box, on its
// text field too: that is where a screen reader finds the focus.
void describe(QWidget* control, const QString* name, const QString* description) {
  QWidgetList targets{control};
  if (auto* combo = qobject_cast<QComboBox*>(control); combo != nullptr && combo->lineEdit() != nullptr) {
    targets << combo->lineEdit();
  }
  for (QWidget* target : targets) {
    if (name != nullptr) {
      target->setAccessibleName(*name);
    }
    if (description != nullptr) {
      target->setAccessibleDescription(*description);
    }
  }
}

// Arrow keys in an option group: forward (right, down) or back (left, up).
std::optional<bool> optionStep(int key) {
  switch (key) {
  case Qt::Key_Right:
  case Qt::Key_Down:
    return true;
  case Qt::Key_Left:
  case Qt::Key_Up:
    return false;
  default:
    return std::nullopt;
  }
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

// Return and keypad Enter press a push button, as Space does.
bool pressesButton(const QEvent& event) {
  if (event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease) {
    return false;
  }
  const int key = static_cast<const QKeyEvent&>(event).key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Inputs named after a label beside them, for assistive technology, with
// their unit spelled out as the description. A label is the buddy of the
// first input listed with it, which names it where the platform labels a
// widget by relation rather than by name (combo boxes on Linux).
struct Caption {
  Id label;
  Id input;
  std::string_view suffix;
  std::string_view description;
};

constexpr Caption captions[] = {
    {Id::Label1, Id::txtLength, "", "in minutes"},
    {Id::Label4, Id::txtSize, "", "in megabytes"},
    {Id::lblAudio, Id::cboAudio, " bit rate", "in kilobits per second"},
    {Id::lblAudio, Id::chkAudio, " bit rate taken off", "Takes the audio bit rate off the video bit rate"},
    {Id::lblVideoSize, Id::txtVideoSize, "", "in megabytes"},
    {Id::lblOutput, Id::txtVidRate, "", "in kilobits per second"},
};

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
    {Id::lblWebSite, "Opens the product's web page"},
};

QString qText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Qt::CheckState checkState(std::int16_t value) {
  if (value == 0) {
    return Qt::Unchecked;
  }
  return value == 1 ? Qt::Checked : Qt::PartiallyChecked;
}

// The classic key code: the character code for letters, digits and other
// printable keys, the usual codes for a few editing keys, 0 for the rest.
int keyCode(const QKeyEvent& event) {
  switch (event.key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return frmMain::keyEnter;
  case Qt::Key_Backspace:
    return 8;
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
    return 9;
  case Qt::Key_Escape:
    return 27;
  case Qt::Key_Delete:
    return 46;
  default:
    return event.key() < 0x80 ? event.key() : 0;
  }
}

int shiftState(Qt::KeyboardModifiers modifiers) {
  return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) | (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) |
         (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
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

// One for all windows, owned by the application so that it outlives them.
QStyle* classicStyle() {
  static QPointer<QStyle> style;
  if (style.isNull()) {
    style = QStyleFactory::create(QStringLiteral("Windows"));
    if (style) {
      style->setParent(qApp);
    }
  }
  return style.data();
}

} // namespace

MainWindow::MainWindow(frmMain& form, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      form_(form) {
  setFont(windowFont());
  setWindowIcon(QIcon(programIcon()));
  // No palette role holds the colour of the active window's border. The
  // classic one is the grey of the 3-D face, and Window is the role that Qt's
  // styles paint window backgrounds in, in light and dark themes alike.
  setBackgroundRole(QPalette::Window);
  setAutoFillBackground(true);

  for (const ControlRow& row : controls) {
    widgets_[static_cast<std::size_t>(row.id)] = create(row);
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
  describeControls();
  applyColours();

  modelChanges_ = form_.subscribe([this](Id id, Property property) { mirror(id, property); });
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
  widget(form_.focused())->setFocus();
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

QWidget* MainWindow::create(const ControlRow& row) {
  if (row.kind == Kind::Form) {
    setFixedSize(pixels(row.width), pixels(row.height));
    return this;
  }
  QWidget* const parent = widget(row.container);
  QWidget* w = nullptr;
  Qt::Alignment horizontal = Qt::AlignLeft;
  if ((row.look & style::centred) != 0) {
    horizontal = Qt::AlignHCenter;
  } else if ((row.look & style::rightAligned) != 0) {
    horizontal = Qt::AlignRight;
  }
  switch (row.kind) {
  case Kind::Form:
    break;
  case Kind::Frame:
    w = new QGroupBox(parent);
    break;
  case Kind::OptionButton:
    w = new QRadioButton(parent);
    break;
  case Kind::Label: {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    // Captions stand at the top of their label, as in the classic toolkit, and
    // wrap at word boundaries when too long for one line.
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setWordWrap(true);
    w = label;
    break;
  }
  case Kind::Picture: {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    w = label;
    break;
  }
  case Kind::TextBox: {
    auto* edit = new QLineEdit(parent);
    edit->setAlignment(horizontal | Qt::AlignVCenter);
    w = edit;
    break;
  }
  case Kind::ComboBox: {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // The list is the model's: typing completes nothing from it, and neither
    // Enter nor leaving the box adds the text to it or picks the entry with
    // that text (which the combo box would report as activated, like a pick
    // from the list).
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
    QObject::disconnect(combo->lineEdit(), &QLineEdit::returnPressed, combo, nullptr);
    QObject::disconnect(combo->lineEdit(), &QLineEdit::editingFinished, combo, nullptr);
    w = combo;
    break;
  }
  case Kind::CheckBox: {
    auto* box = new CheckBox(parent);
    box->setTristate(true);
    w = box;
    break;
  }
  case Kind::PushButton: {
    auto* button = new QPushButton(parent);
    button->setAutoDefault(false);
    w = button;
    break;
  }
  }
  w->setObjectName(qText(row.name));
  w->setGeometry(pixels(row.left), pixels(row.top), pixels(row.width), pixels(row.height));

  if ((row.look & (style::bold | style::underlined)) != 0) {
    QFont font = windowFont();
    font.setBold((row.look & style::bold) != 0);
    font.setUnderline((row.look & style::underlined) != 0);
    w->setFont(font);
  }
  if ((row.look & style::link) != 0) {
    w->setCursor(Qt::PointingHandCursor);
    makeLink(*w, QKeySequence::HelpContents);
  }
  return w;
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
    // A pick from the list (or with the arrow keys), never an assignment.
    connect(combo, &QComboBox::activated, this, [this, id](int entry) {
      if (entry >= 0) {
        form_.pick(id, static_cast<std::size_t>(entry));
      }
      settle();
    });
    w->installEventFilter(this);
    break;
  }
  case Kind::OptionButton:
  case Kind::CheckBox:
  case Kind::PushButton:
    connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, this, [this, id] {
      form_.click(id);
      settle();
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
      connect(key, &QShortcut::activated, this, [this, id] { form_.click(id); });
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

// Units and purposes do not change; the names follow the captions.
void MainWindow::describeControls() {
  for (const Caption& caption : captions) {
    const QString description = qText(caption.description);
    describe(widget(caption.input), nullptr, &description);
  }
  for (const Purpose& purpose : purposes) {
    widget(purpose.control)->setAccessibleDescription(qText(purpose.description));
  }
}

// Colours that the palette gives only in part, derived again whenever it
// changes.
void MainWindow::applyColours() {
  const QPalette& window = palette();
  for (const ControlRow& row : controls) {
    if (widget(row.id) == nullptr) {
      continue; // not made yet
    }
    // Only the role set here is the control's own; the rest follow the window.
    QPalette own;
    if ((row.look & style::link) != 0) {
      own.setColor(QPalette::WindowText, linkColour(window));
      widget(row.id)->setPalette(own);
    }
    if ((row.look & style::lightFace) != 0) {
      own.setColor(QPalette::Base, lightFace(window));
      widget(row.id)->setPalette(own);
    }
    if (row.kind == Kind::OptionButton || row.kind == Kind::CheckBox) {
      // The classic style draws their rings in the 3-D shades: where none of
      // those stands out from the window (dark palettes), all in one that does.
      if (const std::optional<QColor> ring = ringColour(window)) {
        for (const QPalette::ColorRole shade :
             {QPalette::Shadow, QPalette::Dark, QPalette::Mid, QPalette::Midlight, QPalette::Light}) {
          own.setColor(shade, *ring);
        }
      }
      widget(row.id)->setPalette(own);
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
      widget(id)->setVisible(form_.window()[id].visible);
    }
    if (rowOf(id).kind == Kind::Picture) {
      mirrorPicture(id);
    }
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
  const QString text = qText(form_.window()[id].text);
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
  case Kind::Label: {
    auto* label = static_cast<QLabel*>(w);
    label->setText(text);
    fitLabel(id);
    for (const Caption& caption : captions) {
      if (caption.label == id) {
        QWidget* const input = widget(caption.input);
        const QString name = text + qText(caption.suffix);
        describe(input, &name, nullptr);
        if (label->buddy() == nullptr) {
          label->setBuddy(input);
        }
      }
    }
    break;
  }
  case Kind::TextBox:
    showText(static_cast<QLineEdit*>(w), text);
    if (!form_.window()[id].enabled) {
      fitResult(*static_cast<QLineEdit*>(w));
    }
    break;
  case Kind::ComboBox: {
    // The list opens on, and the arrow keys move on from, the entry that the
    // text names.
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
// wraps, and its label grows to show every line: downwards, and up again as
// far as needed to stay clear of the controls below it and those above.
void MainWindow::fitLabel(Id id) {
  const ControlRow& row = rowOf(id);
  auto* label = static_cast<QLabel*>(widget(id));
  const QRect laidOut(pixels(row.left), pixels(row.top), pixels(row.width), pixels(row.height));
  // Most captions fit on their line, which is cheap to tell; laying out the
  // wrapped text is left to those that do not.
  if (label->fontMetrics().horizontalAdvance(label->text()) <= laidOut.width()) {
    label->setGeometry(laidOut);
    return;
  }
  const int needed = label->heightForWidth(laidOut.width());
  if (needed <= laidOut.height()) {
    label->setGeometry(laidOut);
    return;
  }
  int ceiling = 0;
  int floor = widget(row.container)->height();
  for (const ControlRow& other : controls) {
    const QRect place(pixels(other.left), pixels(other.top), pixels(other.width), pixels(other.height));
    if (other.container != row.container || other.id == id || other.kind == Kind::Form ||
        place.right() < laidOut.left() || place.left() > laidOut.right()) {
      continue;
    }
    if (place.top() > laidOut.bottom()) {
      floor = std::min(floor, place.top());
    } else if (place.bottom() < laidOut.top()) {
      ceiling = std::max(ceiling, place.bottom() + 1);
    }
  }
  const int top = std::max(ceiling, std::min(laidOut.top(), floor - needed));
  label->setGeometry(laidOut.left(), top, laidOut.width(), needed);
}

void MainWindow::mirrorValue(Id id) {
  const std::int16_t value = form_.window()[id].value;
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
  widget(id)->setFocusPolicy(form_.window()[id].value != 0 ? Qt::StrongFocus : Qt::ClickFocus);
}

void MainWindow::mirrorEnabled(Id id) {
  const bool enabled = form_.window()[id].enabled;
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
    const std::vector<std::string>& list = form_.window()[id].list;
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
  const std::string& name = form_.window()[id].picture;
  // The warning signs start hidden and most runs never show them, so their
  // picture is read when they are first shown.
  if (name.empty()) {
    label->clear();
  } else if (form_.window()[id].visible && label->pixmap().isNull()) {
    label->setPixmap(picture(name));
  }
  const bool warning = name == warningPicture;
  label->setAccessibleName(warning ? tr("Warning") : QString());
  label->setAccessibleDescription(warning ? tr("Warning: see the detail line") : QString());
}

// A widget changes on its own when a person types or clicks, and the model may
// keep, refuse or reshape that (a text cut to its limit, a click on a greyed
// box) without announcing a change: the widgets a person can change show the
// model again.
void MainWindow::settle() {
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
  form_.type(id, text.toUtf8().toStdString());
  settle();
}

void MainWindow::focusMoved(QWidget* now) {
  // Focus that goes to a message box or to a combo box's list, or away with
  // the window, stays with the control as far as the model is concerned.
  if (now == nullptr || now->window() != this) {
    return;
  }
  if (const std::optional<Id> id = controlOf(now); id && takesFocus(rowOf(*id).kind)) {
    form_.moveFocus(*id);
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
  if (event->type() == QEvent::Paint && kind == Kind::TextBox &&
      paintCut(*static_cast<QLineEdit*>(watched))) {
    return true;
  }
  if (kind == Kind::PushButton && pressesButton(*event)) {
    const auto* key = static_cast<QKeyEvent*>(event);
    QKeyEvent space(key->type(), Qt::Key_Space, key->modifiers() & ~Qt::KeypadModifier, QStringLiteral(" "),
                    key->isAutoRepeat());
    QCoreApplication::sendEvent(watched, &space);
    return true;
  }
  if (kind == Kind::OptionButton && event->type() == QEvent::KeyPress) {
    if (const std::optional<bool> forward = optionStep(static_cast<QKeyEvent*>(event)->key())) {
      stepOption(*id, *forward);
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress && (kind == Kind::TextBox || kind == Kind::ComboBox)) {
    const auto* key = static_cast<QKeyEvent*>(event);
    form_.keyDown(*id, keyCode(*key), shiftState(key->modifiers()));
  }
  if (event->type() == QEvent::MouseButtonRelease && kind == Kind::Label) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && widget(*id)->rect().contains(mouse->position().toPoint())) {
      form_.click(*id);
    }
  }
  return QWidget::eventFilter(watched, event);
}

} // namespace tovik::ui
