/*
 * Marks a label as a link and shows a sign's picture, both through dynamic properties on Qt's own
 * labels. makeLink stores the key's native text in one property and installs, on its first call, a
 * factory that gives such labels a LinkAccessible. That interface reads its key from the same
 * property. showPicture records the name of the picture shown in a second property, so an
 * unchanged name loads nothing again.
 */
#include "ui/widgets.h"

#include "platform/qt/qtext.h"
#include "ui/look.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

namespace tovik::ui {

namespace {

// Dynamic properties: a label that is a link, the name of the picture a
// label shows.
constexpr char linkProperty[] = "tovikLink";
constexpr char pictureProperty[] = "tovikPicture";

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
    // An empty string here, from a label marked with an empty sequence, gives the press action no
    // key.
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

void makeLink(QWidget& label, const QKeySequence& key) {
  // The static runs its initialiser once, so the factory is installed on the first call only;
  // later calls just set the property.
  static const bool installed = [] {
    QAccessible::installFactory(linkAccessible);
    return true;
  }();
  Q_UNUSED(installed);
  label.setProperty(linkProperty, key.toString(QKeySequence::NativeText));
}

void showPicture(QLabel& label, std::string_view name, bool visible) {
  const QString wanted = qText(name);
  // An empty name clears the label, even while it is hidden, and records the empty name, so a
  // later name always loads.
  if (name.empty()) {
    label.clear();
  } else if (visible && label.property(pictureProperty).toString() != wanted) {
    label.setPixmap(picture(name));
  } else {
    return; // a hidden sign's picture is read when it is shown, and only once
  }
  // Reached only after a clear or a load, so the property names what the label shows.
  label.setProperty(pictureProperty, wanted);
}

} // namespace tovik::ui
