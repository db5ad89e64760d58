// Where a label whose caption wraps grows to, decided without a widget.
#include "ui/legibility.h"

#include <QRect>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using tovik::ui::labelGeometry;

namespace {

std::array<int, 4> edges(const QRect& r) {
  return {r.x(), r.y(), r.width(), r.height()};
}

// The detail line in the result frame (109 pixels high) and the controls
// around it, in pixels.
const QRect detailLine(64, 56, 301, 13);
const std::vector<QRect> resultFrame{
    {16, 32, 32, 32},  // warning sign, left of the line's columns
    {88, 36, 117, 17}, // caption of the result, above: bottom edge 52
    {212, 32, 49, 19}, // the result, above: bottom edge 50
    {272, 36, 49, 17}, // its unit, above: bottom edge 52
    {376, 32, 32, 32}, // warning sign, right of the line's columns
    {16, 80, 153, 17}, // check box, below
    {224, 80, 93, 21}, // push buttons, below
    {324, 80, 93, 21},
};

TEST(LabelGeometry, GrowsDownThenUpBetweenItsNeighbours) {
  struct Row {
    std::string name;
    QRect laidOut;
    int needed;
    int containerHeight;
    std::vector<QRect> neighbours;
    QRect expected;
  };
  const Row rows[] = {
      {"one line stays where it was laid out", detailLine, 13, 109, resultFrame, detailLine},
      {"short of the height it has", detailLine, 9, 109, resultFrame, detailLine},
      {"grows downwards while clear of the controls below", detailLine, 24, 109, resultFrame,
       QRect(64, 56, 301, 24)},
      {"moves up to end at the controls below", detailLine, 26, 109, resultFrame, QRect(64, 54, 301, 26)},
      {"moves up no further than the controls above", detailLine, 30, 109, resultFrame,
       QRect(64, 53, 301, 30)},
      {"taller than the room between: stays under those above", detailLine, 60, 109, resultFrame,
       QRect(64, 53, 301, 60)},
      {"nothing below: grows to the container's bottom, then up",
       detailLine,
       40,
       80,
       {},
       QRect(64, 40, 301, 40)},
      {"nothing around: up to the container's top at most", detailLine, 100, 80, {}, QRect(64, 0, 301, 100)},
      {"controls beside it count for nothing",
       detailLine,
       30,
       109,
       {{0, 0, 60, 109}, {370, 0, 30, 109}},
       QRect(64, 56, 301, 30)},
      {"a control that shares one column counts",
       detailLine,
       30,
       109,
       {{364, 70, 10, 10}},
       QRect(64, 40, 301, 30)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(edges(labelGeometry(row.laidOut, row.needed, row.containerHeight, row.neighbours)),
              edges(row.expected));
  }
}

} // namespace
