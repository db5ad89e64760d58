#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>

#include <functional>

// The widgets some controls need beyond what Qt's own do, so that the window
// stays usable with a screen reader, on a dark desktop and with any result.
namespace tovik::ui {

// The result, a read-only box that never misleads: where the number is wider
// than the box, its font shrinks down to a legible size, and past that the
// number ends in an ellipsis. The whole number stays its text (what assistive
// technology reads) and its tooltip.
class ResultBox : public QLineEdit {
public:
  using QLineEdit::QLineEdit;

  // The smallest size the result is set in before it is cut: legible still.
  static constexpr double smallestPointSize = 7.0;

  // Sets the font and the tooltip for the text the box holds.
  void fit();

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QRect textRect() const;

  bool cut_ = false;
};

// A label that is a link: assistive technology sees a link and can open it
// through its press action, which does what a click on it does.
class LinkLabel : public QLabel {
public:
  using QLabel::QLabel;

  std::function<void()> opened;
};

// Lets assistive technology see every LinkLabel as a link. Once is enough.
void makeLinksAccessible();

// The classic style, with option rings and check boxes that stay visible on
// dark palettes (whose 3-D shades all sit near the window's colour).
class ClassicStyle : public QProxyStyle {
public:
  using QProxyStyle::QProxyStyle;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

} // namespace tovik::ui
