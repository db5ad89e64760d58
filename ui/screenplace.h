#pragma once

#include <QAccessibleWidget>
#include <QPoint>
#include <QRect>
#include <QWidget>

// Where on screen assistive technology (a magnifier, a screen reader's mouse
// review) is told an object is. Qt gives the accessibility bridge its own
// device-independent pixels, and the bridge of Qt 6.4 and 6.8 passes them on
// to AT-SPI unscaled, so with Qt's scaling on X11 (QT_SCALE_FACTOR,
// QT_SCREEN_SCALE_FACTORS, a high Xft.dpi) every place is off by the scale.
// The program's own accessible interfaces give X's pixels there; Qt's own
// (buttons, labels, frames, the combo box) keep Qt's.
namespace tovik::ui {

// `rect`, in Qt's pixels on the screen of `widget`, in the pixels AT-SPI
// takes; a null rectangle stays null.
QRect screenRect(const QRect& rect, const QWidget& widget);

// A point that AT-SPI gives, in Qt's pixels on the screen of `widget`.
QPoint fromScreen(const QPoint& point, const QWidget& widget);

// Qt's interface of a widget, at its place in the pixels AT-SPI takes.
class PlacedAccessibleWidget : public QAccessibleWidget {
public:
  using QAccessibleWidget::QAccessibleWidget;

  QRect rect() const override;
};

} // namespace tovik::ui
