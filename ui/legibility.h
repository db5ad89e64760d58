#pragma once

#include <QColor>
#include <QPalette>
#include <QRect>

#include <functional>
#include <optional>
#include <vector>

// Decisions that keep the window readable whatever the desktop's palette and
// however long a result: contrast as the Web Content Accessibility Guidelines
// measure it, how small a text may be set before it is cut, and where a
// label grows to show a caption that wraps. No widgets.
namespace tovik::ui {

// Least contrast of text against its background, and of the ring of an
// option button or check box against the window.
inline constexpr double textContrast = 4.5;
inline constexpr double ringContrast = 3.0;

// Relative luminance (0 black to 1 white) of an sRGB colour.
double relativeLuminance(const QColor& colour);

// From 1 (the same luminance) to 21 (black on white), in either order.
double contrastRatio(const QColor& a, const QColor& b);

// `colour` where it reaches `minimum` contrast on `background`; otherwise the
// least mix of it with `towards` (the palette's text colour, which contrasts
// with its background by design) that does, or `towards` itself.
QColor legibleOn(const QColor& colour, const QColor& background, double minimum, const QColor& towards);

// The link's colour: the palette's, or nearer its text colour where that is
// too faint on the window.
QColor linkColour(const QPalette& palette);

// The face of the result box: the light 3-D shade, or the palette's base
// colour where its text is not legible on that shade.
QColor lightFace(const QPalette& palette);

// The colour for the ring of option buttons and check boxes where none of the
// 3-D shades the classic style draws it in stands out from the window;
// nothing where one does.
std::optional<QColor> ringColour(const QPalette& palette);

// How a focused check box shows its focus: its face filled in the
// highlight colour, moved towards the text colour where that falls under 3:1
// on the box's own face or on the window, and its tick in whichever of the
// palette's text colours stands out most on that fill.
struct FocusMark {
  QColor fill;
  QColor tick;
};
FocusMark focusMark(const QPalette& palette);

// The point size at which a text fits `room` pixels: `normal` where it fits,
// else the largest smaller size down to `minimum` at which it does; nothing
// when it is too wide even at `minimum`. `advance` gives the text's width at
// a point size.
std::optional<double> fittingPointSize(double normal, double minimum, int room,
                                       const std::function<int(double)>& advance);

// Where a label stands whose wrapped caption needs `needed` pixels of height:
// at its laid-out place where that is high enough; otherwise as high as
// needed, grown downwards, then moved up as far as it must to stay clear of
// what lies below it (the controls among `neighbours` under it, else the
// bottom of its container), but never over the controls above it.
// `neighbours` are the places of the other controls in the same container;
// only those that share columns with the label count.
QRect labelGeometry(const QRect& laidOut, int needed, int containerHeight,
                    const std::vector<QRect>& neighbours);

} // namespace tovik::ui
