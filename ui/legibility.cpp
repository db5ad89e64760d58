/*
 * Measures contrast by the relative luminance of sRGB colours, reading each channel's linear light
 * from a table that the compiler fills. legibleOn blends a colour towards a fallback until it
 * meets a minimum ratio, and the link, face, ring and focus-mark helpers apply it to palette
 * roles. Two layout helpers pick the largest point size that fits and the place of a label that
 * has grown.
 */
#include "ui/legibility.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace tovik::ui {

namespace {

// The linear light of each of the 256 levels of an sRGB channel, worked out
// by the compiler: the program calls no pow() at start-up, whose tables in
// the maths library would be paged in for a few colours.
constexpr double naturalLog(double x) {
  // x = m * 2^k with m in [0.5, 1), then the series of atanh((m - 1) / (m + 1)).
  int k = 0;
  // x must be positive, or this loop never ends; doubling brings it into [0.5, 1), as 0.2 becomes
  // 0.8 with k = −2, so ln 0.2 = ln 0.8 − 2 ln 2.
  while (x < 0.5) {
    x *= 2;
    --k;
  }
  const double z = (x - 1) / (x + 1);
  double term = z;
  double sum = 0;
  // z lies in (−1/3, 0], so z² is at most 1/9, and thirty odd terms go past double precision.
  for (int n = 1; n < 60; n += 2) {
    sum += term / n;
    term *= z * z;
  }
  return 2 * sum + k * 0.69314718055994530942;
}

constexpr double exponential(double y) {
  // e^y = (e^(y / 64))^64, the small power by its series.
  const double small = y / 64;
  double term = 1;
  double sum = 1;
  for (int n = 1; n < 20; ++n) {
    term *= small / n;
    sum += term;
  }
  for (int i = 0; i < 6; ++i) {
    sum *= sum;
  }
  return sum;
}

constexpr double linearLevel(int level) {
  const double channel = level / 255.0;
  // The sRGB decoding: linear up to the knee, otherwise ((c + 0.055) / 1.055)^2.4; level 255 gives
  // ln 1 = 0 and so 1.
  return channel <= 0.04045 ? channel / 12.92 : exponential(2.4 * naturalLog((channel + 0.055) / 1.055));
}

constexpr std::array<double, 256> linearLevels = [] {
  std::array<double, 256> levels{};
  for (int level = 0; level < 256; ++level) {
    levels[static_cast<std::size_t>(level)] = linearLevel(level);
  }
  return levels;
}();

double linear(int level) {
  return linearLevels[static_cast<std::size_t>(level)];
}

// In whole steps of eight bits, as the colour is painted.
QColor mix(const QColor& from, const QColor& to, double share) {
  // Adding 0.5 before truncation rounds to nearest: halfway from 0 to 255 gives 127.5 + 0.5, so
  // 128.
  const auto blend = [share](int a, int b) { return static_cast<int>(a + (b - a) * share + 0.5); };
  const QColor a = from.toRgb();
  const QColor b = to.toRgb();
  return {blend(a.red(), b.red()), blend(a.green(), b.green()), blend(a.blue(), b.blue())};
}

} // namespace

double relativeLuminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * linear(rgb.red()) + 0.7152 * linear(rgb.green()) + 0.0722 * linear(rgb.blue());
}

double contrastRatio(const QColor& a, const QColor& b) {
  const double first = relativeLuminance(a);
  const double second = relativeLuminance(b);
  // Runs from 1 for equal colours up to 21 for black against white, as 1.05 / 0.05.
  return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor legibleOn(const QColor& colour, const QColor& background, double minimum, const QColor& towards) {
  // Twenty steps are finer than the eye tells apart at this size.
  constexpr int steps = 20;
  // Step 0 tries the colour unchanged and step 20 yields towards itself, so the return after the
  // loop is reached only when towards also falls short.
  for (int step = 0; step <= steps; ++step) {
    const QColor candidate = step == 0 ? colour : mix(colour, towards, static_cast<double>(step) / steps);
    if (contrastRatio(candidate, background) >= minimum) {
      return candidate;
    }
  }
  return towards;
}

QColor linkColour(const QPalette& palette) {
  return legibleOn(palette.color(QPalette::Link), palette.color(QPalette::Window), textContrast,
                   palette.color(QPalette::WindowText));
}

QColor lightFace(const QPalette& palette) {
  const QColor light = palette.color(QPalette::Light);
  return contrastRatio(palette.color(QPalette::Text), light) >= textContrast ? light
                                                                             : palette.color(QPalette::Base);
}

std::optional<QColor> ringColour(const QPalette& palette) {
  const QColor window = palette.color(QPalette::Window);
  // When Shadow, Dark or Light already stands out enough from Window, no ring colour is made.
  for (const QPalette::ColorRole shade : {QPalette::Shadow, QPalette::Dark, QPalette::Light}) {
    if (contrastRatio(palette.color(shade), window) >= ringContrast) {
      return std::nullopt;
    }
  }
  return legibleOn(palette.color(QPalette::Dark), window, ringContrast, palette.color(QPalette::WindowText));
}

FocusMark focusMark(const QPalette& palette) {
  const QColor text = palette.color(QPalette::Text);
  QColor fill =
      legibleOn(palette.color(QPalette::Highlight), palette.color(QPalette::Base), ringContrast, text);
  fill = legibleOn(fill, palette.color(QPalette::Window), ringContrast, palette.color(QPalette::WindowText));
  QColor tick = palette.color(QPalette::HighlightedText);
  for (const QColor& other : {text, palette.color(QPalette::Base)}) {
    // Strict >: on a tie HighlightedText stays.
    if (contrastRatio(other, fill) > contrastRatio(tick, fill)) {
      tick = other;
    }
  }
  return {fill, tick};
}

std::optional<double> fittingPointSize(double normal, double minimum, int room,
                                       const std::function<int(double)>& advance) {
  // Quarter points: the steps in which the classic point sizes differ.
  constexpr double step = 0.25;
  // Quarter points down to minimum inclusive, half a step spare for rounding: 8.25 down to 7.5
  // tries 8.25, 8, 7.75, 7.5.
  for (double size = normal; size >= minimum - step / 2; size -= step) {
    if (advance(size) <= room) {
      return size;
    }
  }
  return std::nullopt;
}

QRect labelGeometry(const QRect& laidOut, int needed, int containerHeight,
                    const std::vector<QRect>& neighbours) {
  if (needed <= laidOut.height()) {
    return laidOut;
  }
  int ceiling = 0;
  int floor = containerHeight;
  for (const QRect& place : neighbours) {
    if (place.right() < laidOut.left() || place.left() > laidOut.right()) {
      continue;
    }
    if (place.top() > laidOut.bottom()) {
      floor = std::min(floor, place.top());
    } else if (place.bottom() < laidOut.top()) {
      ceiling = std::max(ceiling, place.bottom() + 1);
    }
  }
  // The label keeps its top unless its grown height would reach the floor, then rises, but never
  // above the ceiling: top 100, needed 26, floor 120, ceiling 80 give max(80, min(100, 94)) = 94.
  const int top = std::max(ceiling, std::min(laidOut.top(), floor - needed));
  return {laidOut.left(), top, laidOut.width(), needed};
}

} // namespace tovik::ui
