/*
 * Turns a plain QLabel into a link by a dynamic property, a pointing cursor, a shortcut on its
 * window and an accessible description. The accessibility factory function linkInterface then
 * gives any label that carries the property a LinkAccessible. That interface reports the label's
 * text as name and value, marks it linked, and offers one press action that sends the label a
 * mouse release. It also gives the help key as that action's key where the platform has one. A
 * label is seen as a link only once makeLink has set its property.
 */
#include "ui/link.h"

#include "ui/screenplace.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcut>

#include <utility>

namespace tovik::ui {

namespace {

// The dynamic property that marks a label as a link: Qt's own QLabel stays,
// as a subclass would cost start-up the binding of a whole table of Qt's
// virtual functions.
constexpr char linkProperty[] = "tovikLink";

// Native text of the help-contents key; empty where the platform binds none, and then no key is
// shown or advertised.
QString helpKey() {
  return QKeySequence(QKeySequence::HelpContents).toString(QKeySequence::NativeText);
}

class LinkAccessible : public PlacedAccessibleWidget {
public:
  explicit LinkAccessible(QWidget* label) : PlacedAccessibleWidget(label, QAccessible::Link) {}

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
  // Pressed, the link is clicked as the mouse clicks it.
  void doAction(const QString& action) override {
    QWidget* const label = widget();
    // A disabled label ignores the press, as it would a mouse click.
    if (action != pressAction() || !label->isEnabled()) {
      return;
    }
    const QPointF centre = QRectF(label->rect()).center();
    // Only a release is sent, with no press before it, at the label's centre in both local and
    // global coordinates.
    QMouseEvent release(QEvent::MouseButtonRelease, centre, label->mapToGlobal(centre), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(label, &release);
  }
  QStringList keyBindingsForAction(const QString& action) const override {
    const QString key = helpKey();
    if (action != pressAction() || key.isEmpty()) {
      return {};
    }
    return {key};
  }
};

} // namespace

void makeLink(QLabel& label, std::function<void()> open) {
  label.setProperty(linkProperty, true);
  label.setCursor(Qt::PointingHandCursor);
  QString description = QCoreApplication::translate("MainWindow", "Opens the product's web page");
  // The tooltip is set only where a help key exists; the accessible description is set in either
  // case.
  if (const QString key = helpKey(); !key.isEmpty()) {
    description +=
        QCoreApplication::translate("MainWindow", "; press %1 to open it from anywhere in the window")
            .arg(key);
    label.setToolTip(description);
  }
  label.setAccessibleDescription(description);
  // Owned by the window rather than the label, so the key works wherever focus is, since a label
  // takes no Tab stop.
  auto* const shortcut = new QShortcut(QKeySequence::HelpContents, label.window());
  // The label is the connection's context, so `open` is no longer called once the label is
  // destroyed.
  QObject::connect(shortcut, &QShortcut::activated, &label, std::move(open));
}

QAccessibleInterface* linkInterface(const QString&, QObject* object) {
  // Any value of the property counts, as isValid only asks whether it was set.
  if (auto* label = qobject_cast<QLabel*>(object);
      label != nullptr && label->property(linkProperty).isValid()) {
    return new LinkAccessible(label);
  }
  return nullptr;
}

} // namespace tovik::ui
