#include "ui/mainwindow.h"

#include "ui/accessibility.h"
#include "ui/binders.h"
#include "ui/fontandpictures.h"
#include "ui/widgetfactory.h"

#include <QApplication>
#include <QIcon>

#include <algorithm>
#include <vector>

namespace tovik::ui {

MainWindow::MainWindow(const Window& model, UserActions& user, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      model_(model), user_(user) {
  setFont(windowFont());
  installAccessibleInterfaces();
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
  const View view{model_, user_, widgets_};
  for (const ControlRow& row : controls) {
    binders_[static_cast<std::size_t>(row.id)] = bind(view, row);
    for (const Property property : {Property::Text, Property::Value, Property::Visible, Property::Enabled,
                                    Property::List, Property::Picture}) {
      binder(row.id).mirror(property);
    }
    if (row.kind != Kind::Form) {
      widget(row.id)->installEventFilter(this);
    }
  }
  arrangeTabOrder();
  describeControls(widgets_);
  applyColours();

  modelChanges_ = model_.subscribe([this](Id id, Property property) { binder(id).mirror(property); });
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
  widget(user_.focused())->setFocus();
}

MainWindow::~MainWindow() {
  // The widgets go after this body, and after the binders and the window's
  // own part of the object: what they signal on the way out (focus leaving a
  // box, say) must reach neither them nor the model.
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

void MainWindow::focusMoved(QWidget* now) {
  // Focus that goes to a message box or to a combo box's list, or away with
  // the window, stays with the control as far as the model is concerned.
  if (now == nullptr || now->window() != this) {
    return;
  }
  if (const std::optional<Id> id = controlOf(now); id && takesFocus(rowOf(*id).kind)) {
    user_.moveFocus(*id);
    if (rowOf(*id).kind == Kind::OptionButton) {
      // Qt makes a button that gains the focus its group's Tab stop; the
      // selected one stays it.
      for (const Id button : optionGroup(*id)) {
        binder(button).mirror(Property::Value);
      }
    }
  }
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
  // Binders are made one after another; a widget may signal before its own is.
  if (const std::optional<Id> id = controlOf(watched); id && watched == widget(*id) &&
                                                       binders_[static_cast<std::size_t>(*id)] != nullptr &&
                                                       binder(*id).filter(*event)) {
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

} // namespace tovik::ui
