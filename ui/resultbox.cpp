#include "ui/resultbox.h"

#include "ui/fontandpictures.h"
#include "ui/legibility.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionFrame>

#include <optional>

namespace tovik::ui {

namespace {

// The smallest size a result is set in before it is cut: legible still.
constexpr double smallestPointSize = 7.0;

// The option a line edit draws its panel with.
QStyleOptionFrame framePanel(const QLineEdit& box) {
  QStyleOptionFrame panel;
  panel.initFrom(&box);
  panel.rect = box.contentsRect();
  panel.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, &box) : 0;
  panel.midLineWidth = 0;
  panel.state |= QStyle::State_Sunken;
  if (box.isReadOnly()) {
    panel.state |= QStyle::State_ReadOnly;
  }
  return panel;
}

// Where a line edit sets its text: inside its frame and margins, two pixels
// in from each side.
QRect textRect(const QLineEdit& box) {
  const QStyleOptionFrame panel = framePanel(box);
  return box.style()
      ->subElementRect(QStyle::SE_LineEditContents, &panel, &box)
      .marginsRemoved(box.textMargins())
      .adjusted(2, 0, -2, 0);
}

} // namespace

ResultBox::ResultBox(QWidget* parent) : QLineEdit(parent) {}

void ResultBox::showResult(const QString& text) {
  if (QLineEdit::text() != text) {
    setText(text);
  }
  QFont font = windowFont();
  // A line edit scrolls a text that leaves no pixel for its cursor and one to spare.
  const int room = textRect(*this).width() - 2;
  const std::optional<double> size =
      fittingPointSize(font.pointSizeF(), smallestPointSize, room, [&font, &text](double points) {
        QFont sized = font;
        sized.setPointSizeF(points);
        return QFontMetrics(sized).horizontalAdvance(text);
      });
  font.setPointSizeF(size.value_or(smallestPointSize));
  setFont(font);
  cut_ = !size;
  setToolTip(text);
  update();
}

void ResultBox::paintEvent(QPaintEvent* event) {
  if (!cut_) {
    QLineEdit::paintEvent(event);
    return;
  }
  QPainter painter(this);
  const QStyleOptionFrame panel = framePanel(*this);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
  const QRect line = textRect(*this);
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(line, static_cast<int>(alignment()),
                   fontMetrics().elidedText(text(), Qt::ElideRight, line.width()));
}

} // namespace tovik::ui
