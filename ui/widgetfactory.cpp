#include "ui/widgetfactory.h"

#include "qtcore/modeltext.h"
#include "ui/fontandpictures.h"
#include "ui/legibility.h"
#include "ui/resultbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStyleFactory>

#include <optional>

namespace tovik::ui {

namespace {

Qt::Alignment horizontalAlignment(unsigned look) {
  if ((look & style::centred) != 0) {
    return Qt::AlignHCenter;
  }
  return (look & style::rightAligned) != 0 ? Qt::AlignRight : Qt::AlignLeft;
}

QLabel* createLabel(QWidget& parent, Qt::Alignment horizontal) {
  auto* label = new QLabel(&parent);
  label->setTextFormat(Qt::PlainText);
  // Captions stand at the top of their label, as in the classic toolkit, and
  // wrap at word boundaries when too long for one line.
  label->setAlignment(horizontal | Qt::AlignTop);
  label->setWordWrap(true);
  return label;
}

QComboBox* createComboBox(QWidget& parent) {
  auto* combo = new QComboBox(&parent);
  combo->setEditable(true);
  // The list is the model's: typing completes nothing from it, and neither
  // Enter nor leaving the box adds the text to it or picks the entry with
  // that text (which the combo box would report as activated, like a pick
  // from the list).
  combo->setCompleter(nullptr);
  combo->setInsertPolicy(QComboBox::NoInsert);
  QObject::disconnect(combo->lineEdit(), &QLineEdit::returnPressed, combo, nullptr);
  QObject::disconnect(combo->lineEdit(), &QLineEdit::editingFinished, combo, nullptr);
  return combo;
}

QWidget* createWidget(const ControlRow& row, QWidget& parent, Qt::Alignment horizontal) {
  switch (row.kind) {
  case Kind::Form:
    break;
  case Kind::Frame:
    return new QGroupBox(&parent);
  case Kind::OptionButton:
    return new QRadioButton(&parent);
  case Kind::Label:
    return createLabel(parent, horizontal);
  case Kind::Picture: {
    auto* label = new QLabel(&parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
  }
  case Kind::TextBox: {
    QLineEdit* const edit = (row.look & style::result) != 0 ? new ResultBox(&parent) : new QLineEdit(&parent);
    edit->setAlignment(horizontal | Qt::AlignVCenter);
    return edit;
  }
  case Kind::ComboBox:
    return createComboBox(parent);
  case Kind::CheckBox:
    return new QCheckBox(&parent);
  case Kind::PushButton: {
    auto* button = new QPushButton(&parent);
    button->setAutoDefault(false);
    return button;
  }
  }
  return nullptr;
}

} // namespace

QRect placeOf(const ControlRow& row) {
  return {pixels(row.left), pixels(row.top), pixels(row.width), pixels(row.height)};
}

QWidget* createControl(const ControlRow& row, QWidget& parent) {
  QWidget* const w = createWidget(row, parent, horizontalAlignment(row.look));
  if (w == nullptr) {
    return nullptr;
  }
  w->setObjectName(qText(row.name));
  w->setGeometry(placeOf(row));

  if ((row.look & (style::bold | style::underlined)) != 0) {
    QFont font = windowFont();
    font.setBold((row.look & style::bold) != 0);
    font.setUnderline((row.look & style::underlined) != 0);
    w->setFont(font);
  }
  return w;
}

void colourControl(QWidget& control, const ControlRow& row, const QPalette& window) {
  // Only the role set here is the control's own; the rest follow the window.
  QPalette own;
  if ((row.look & style::link) != 0) {
    own.setColor(QPalette::WindowText, linkColour(window));
    control.setPalette(own);
  }
  if ((row.look & style::lightFace) != 0) {
    own.setColor(QPalette::Base, lightFace(window));
    control.setPalette(own);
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
    if (row.kind == Kind::CheckBox && control.hasFocus()) {
      // The classic style marks the focus of a box with no caption only by a
      // dotted ring inside its 13 pixels, too faint on most palettes.
      const FocusMark mark = focusMark(window);
      own.setColor(QPalette::Base, mark.fill);
      own.setColor(QPalette::Text, mark.tick);
    }
    control.setPalette(own);
  }
}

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

} // namespace tovik::ui
