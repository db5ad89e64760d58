#include "ui/legibility.h"

#include <algorithm>
#include <cmath>

namespace tovik::ui {

namespace {

double linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// In whole steps of eight bits, as the colour is painted.
QColor mix(const QColor& from, const QColor& to, double share) {
  const auto blend = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
  const QColor a = from.toRgb();
  const QColor b = to.toRgb();
  return {blend(a.red(), b.red()), blend(a.green(), b.green()), blend(a.blue(), b.blue())};
}

} // namespace

double relativeLuminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor& a, const QColor& b) {
  const double first = relativeLuminance(a);
  const double second = relativeLuminance(b);
  return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor legibleOn(const QColor& colour, const QColor& background, double minimum, const QColor& towards) {
  // Twenty steps are finer than the eye tells apart at this size.
  constexpr int steps = 20;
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
  for (const QPalette::ColorRole shade : {QPalette::Shadow, QPalette::Dark, QPalette::Light}) {
    if (contrastRatio(palette.color(shade), window) >= ringContrast) {
      return std::nullopt;
    }
  }
  return legibleOn(palette.color(QPalette::Dark), window, ringContrast, palette.color(QPalette::WindowText));
}

std::optional<double> fittingPointSize(double normal, double minimum, int room,
                                       const std::function<int(double)>& advance) {
  // Quarter points: the steps in which the classic point sizes differ.
  constexpr double step = 0.25;
  for (double size = normal; size >= minimum - step / 2; size -= step) {
    if (advance(size) <= room) {
      return size;
    }
  }
  return std::nullopt;
}

} // namespace tovik::ui
