#include "ui/widgets.h"

#include "ui/legibility.h"
#include "ui/look.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>

#include <cmath>
#include <optional>

namespace tovik::ui {

void ResultBox::fit() {
  QFont font = windowFont();
  const QString shown = text();
  // A line edit scrolls a text that leaves no pixel for its cursor and one to spare.
  const int room = textRect().width() - 2;
  const std::optional<double> size =
      fittingPointSize(font.pointSizeF(), smallestPointSize, room, [&font, &shown](double points) {
        QFont sized = font;
        sized.setPointSizeF(points);
        return static_cast<int>(std::ceil(QFontMetricsF(sized).horizontalAdvance(shown)));
      });
  font.setPointSizeF(size.value_or(smallestPointSize));
  setFont(font);
  cut_ = !size;
  setToolTip(shown);
  update();
}

void ResultBox::paintEvent(QPaintEvent* event) {
  if (!cut_) {
    QLineEdit::paintEvent(event);
    return;
  }
  QPainter painter(this);
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
  const QRect line = textRect();
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(line, static_cast<int>(alignment()),
                   fontMetrics().elidedText(text(), Qt::ElideRight, line.width()));
}

// Where a line edit sets its text: inside its frame and margins, two pixels
// in from each side.
QRect ResultBox::textRect() const {
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  return style()
      ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
      .marginsRemoved(textMargins())
      .adjusted(2, 0, -2, 0);
}

namespace {

class LinkAccessible : public QAccessibleWidget {
public:
  explicit LinkAccessible(LinkLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name || t == QAccessible::Value) {
      return link()->text();
    }
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.linked = true;
    return s;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    if (action == pressAction() && link()->isEnabled() && link()->opened) {
      link()->opened();
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
  LinkLabel* link() const { return static_cast<LinkLabel*>(widget()); }
};

QAccessibleInterface* linkAccessible(const QString&, QObject* object) {
  if (auto* label = dynamic_cast<LinkLabel*>(object)) {
    return new LinkAccessible(label);
  }
  return nullptr;
}

} // namespace

void makeLinksAccessible() {
  static const bool installed = [] {
    QAccessible::installFactory(linkAccessible);
    return true;
  }();
  Q_UNUSED(installed);
}

void ClassicStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
  if (element != PE_IndicatorRadioButton && element != PE_IndicatorCheckBox) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  const std::optional<QColor> ring = ringColour(option->palette);
  if (!ring) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  QStyleOptionButton legible;
  if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
    legible = *button;
  } else {
    static_cast<QStyleOption&>(legible) = *option;
  }
  // The style draws the ring in the 3-D shades: all of them one visible colour.
  for (const QPalette::ColorRole shade :
       {QPalette::Shadow, QPalette::Dark, QPalette::Mid, QPalette::Midlight, QPalette::Light}) {
    legible.palette.setColor(shade, *ring);
  }
  QProxyStyle::drawPrimitive(element, &legible, painter, widget);
}

} // namespace tovik::ui
