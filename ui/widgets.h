#pragma once

#include <QKeySequence>
#include <QLabel>
#include <QWidget>

#include <string_view>

// What some labels need beyond what Qt's widgets do by themselves: the link
// that a screen reader can use, and the picture a sign shows. Done on Qt's
// own widgets, without subclasses: each of those would cost the program's
// start-up the binding of a whole table of Qt's virtual functions (the result
// box is the one subclass, for its painting).
namespace tovik::ui {

// Marks a label as a link. Assistive technology sees it as one, with `key`
// as the key that opens it, and its press action sends the label a click.
void makeLink(QWidget& label, const QKeySequence& key);

// Shows the picture that `name` names, or none, reading it again only when
// the name changes. A picture is read only while its label is visible, so a
// hidden sign costs no image file until it is first shown.
void showPicture(QLabel& label, std::string_view name, bool visible);

} // namespace tovik::ui
