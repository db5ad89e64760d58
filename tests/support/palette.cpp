/*
 * Builds a fixed dark palette for the Qt tests: the constructor derives every role from the grey
 * face, then text, base, tool tip, link, highlight and placeholder colours are overwritten.
 */
#include "palette.h"

#include <QColor>

namespace tovik::testing {

QPalette darkPalette() {
  const QColor face(0x35, 0x35, 0x35);
  // Built from a single colour, the palette takes that colour as the button face.
  QPalette palette(face);
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                         QPalette::ToolTipText, QPalette::BrightText}) {
    palette.setColor(role, Qt::white);
  }
  palette.setColor(QPalette::Window, face);
  palette.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
  palette.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
  palette.setColor(QPalette::ToolTipBase, face);
  palette.setColor(QPalette::Link, QColor(0x2a, 0x82, 0xda));
  palette.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::PlaceholderText, QColor(0xa0, 0xa0, 0xa0));
  // Only the Disabled group is set here, so disabled text shows mid grey while active and inactive
  // text stay white.
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
  }
  return palette;
}

} // namespace tovik::testing
