#include "ui/widgets.h"

#include "ui/legibility.h"
#include "ui/look.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>

#include <optional>

namespace tovik::ui {

namespace {

// The smallest size a result is set in before it is cut: legible still.
constexpr double smallestPointSize = 7.0;

// Dynamic properties: a box whose text is cut, a label that is a link, the
// name of the picture a label shows.
constexpr char cutProperty[] = "tovikCut";
constexpr char linkProperty[] = "tovikLink";
constexpr char pictureProperty[] = "tovikPicture";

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

class LinkAccessible : public QAccessibleWidget {
public:
  explicit LinkAccessible(QWidget* label) : QAccessibleWidget(label, QAccessible::Link) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name || t == QAccessible::Value) {
      return static_cast<const QLabel*>(widget())->text();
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
    QWidget* const label = widget();
    if (action != pressAction() || !label->isEnabled()) {
      return;
    }
    const QPointF centre = QRectF(label->rect()).center();
    QMouseEvent release(QEvent::MouseButtonRelease, centre, label->mapToGlobal(centre), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(label, &release);
  }
  QStringList keyBindingsForAction(const QString& action) const override {
    const QString key = widget()->property(linkProperty).toString();
    if (action != pressAction() || key.isEmpty()) {
      return {};
    }
    return {key};
  }
};

QAccessibleInterface* linkAccessible(const QString&, QObject* object) {
  if (auto* label = qobject_cast<QLabel*>(object);
      label != nullptr && label->property(linkProperty).isValid()) {
    return new LinkAccessible(label);
  }
  return nullptr;
}

} // namespace

void fitResult(QLineEdit& box) {
  QFont font = windowFont();
  const QString shown = box.text();
  // A line edit scrolls a text that leaves no pixel for its cursor and one to spare.
  const int room = textRect(box).width() - 2;
  const std::optional<double> size =
      fittingPointSize(font.pointSizeF(), smallestPointSize, room, [&font, &shown](double points) {
        QFont sized = font;
        sized.setPointSizeF(points);
        return QFontMetrics(sized).horizontalAdvance(shown);
      });
  font.setPointSizeF(size.value_or(smallestPointSize));
  box.setFont(font);
  box.setProperty(cutProperty, !size);
  box.setToolTip(shown);
  box.update();
}

bool paintCut(QLineEdit& box) {
  if (!box.property(cutProperty).toBool()) {
    return false;
  }
  QPainter painter(&box);
  const QStyleOptionFrame panel = framePanel(box);
  box.style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, &box);
  const QRect line = textRect(box);
  painter.setPen(box.palette().color(QPalette::Text));
  painter.drawText(line, static_cast<int>(box.alignment()),
                   box.fontMetrics().elidedText(box.text(), Qt::ElideRight, line.width()));
  return true;
}

void makeLink(QWidget& label, const QKeySequence& key) {
  static const bool installed = [] {
    QAccessible::installFactory(linkAccessible);
    return true;
  }();
  Q_UNUSED(installed);
  label.setProperty(linkProperty, key.toString(QKeySequence::NativeText));
}

void showPicture(QLabel& label, std::string_view name, bool visible) {
  const QString wanted = qText(name);
  if (name.empty()) {
    label.clear();
  } else if (visible && label.property(pictureProperty).toString() != wanted) {
    label.setPixmap(picture(name));
  } else {
    return; // a hidden sign's picture is read when it is shown, and only once
  }
  label.setProperty(pictureProperty, wanted);
}

} // namespace tovik::ui
