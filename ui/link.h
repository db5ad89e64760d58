#pragma once

#include <QAccessibleInterface>
#include <QLabel>
#include <QObject>
#include <QString>

#include <functional>

// The web address at the foot of the window, a label that works as a link
// for the mouse, the keyboard and assistive technology alike.
namespace tovik::ui {

// Makes `label` the link that opens the product's web page through `open`:
// the pointing-hand cursor; the help key (F1) from anywhere in the window, as
// a label takes no Tab stop; to assistive technology a link whose press
// action opens it, with the help key as its key and a description (and the
// pointer's tooltip) saying so. A click on the label is the view's to forward.
void makeLink(QLabel& label, std::function<void()> open);

// The accessible interface of a label made a link, for the accessibility
// factory; null for any other object.
QAccessibleInterface* linkInterface(const QString& className, QObject* object);

} // namespace tovik::ui
