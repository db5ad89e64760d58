// Every text on the real widgets can be read: captions fit their controls,
// the detail line shows all of its text, the result is never misread, and
// text and marks stand out on the default and a dark palette. Measured on
// pictures of the widgets.
#include "detailtexts.h"
#include "driving.h"
#include "testmain.h"
#include "viewtesting.h"
#include "window/detailline.h"

#include "ui/legibility.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFontInfo>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <memory>
#include <optional>

using namespace tovik;
using namespace tovik::testing;

namespace {

struct Result {
  QStringList steps;
  QString result;
  bool shrunk; // painted in a smaller font than the window's
  bool cut;    // ends in an ellipsis
};

QColor mostCommonColour(const QImage& image) {
  QHash<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      ++counts[image.pixel(x, y)];
    }
  }
  QRgb common = 0;
  int most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most) {
      most = it.value();
      common = it.key();
    }
  }
  return QColor::fromRgb(common);
}

// The strongest contrast of a pixel inside `area` (but not inside `inner`)
// against `background`.
double strongestContrast(const QImage& image, const QRect& area, const QColor& background,
                         const QRect& inner = {}) {
  double strongest = 1;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (!inner.contains(x, y)) {
        strongest = std::max(strongest, ui::contrastRatio(QColor::fromRgb(image.pixel(x, y)), background));
      }
    }
  }
  return strongest;
}

// Two colours a person cannot tell apart.
bool noVisibleDifference(const QColor& one, const QColor& other) {
  return ui::contrastRatio(one, other) < 1.05;
}

// A colour a person would call blue: a strong hue between sky and ultramarine.
bool looksBlue(const QColor& colour) {
  const int hue = colour.hsvHue();
  return hue >= 200 && hue <= 250 && colour.hsvSaturation() >= 128;
}

// The pixels that stand out from `background`: the ink of a text.
QRect inkBounds(const QImage& image, const QRect& area, const QColor& background) {
  QRect ink;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (ui::contrastRatio(QColor::fromRgb(image.pixel(x, y)), background) >= 2) {
        ink |= QRect(x, y, 1, 1);
      }
    }
  }
  return ink;
}

// White on black with a cyan highlight, as high-contrast themes have it.
QPalette highContrastPalette() {
  QPalette palette(Qt::black);
  for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
    palette.setColor(role, Qt::black);
  }
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(role, Qt::white);
  }
  palette.setColor(QPalette::Highlight, QColor(0x1a, 0xeb, 0xff));
  palette.setColor(QPalette::HighlightedText, Qt::black);
  palette.setColor(QPalette::Link, Qt::yellow);
  return palette;
}

} // namespace

Q_DECLARE_METATYPE(Result)

class LegibilityTest : public ViewTest {
  Q_OBJECT

private slots:
  void captionsFit();
  void detailLineShowsAllOfItsText_data();
  void detailLineShowsAllOfItsText();
  void resultNeverMisread_data();
  void resultNeverMisread();
  void legibleOnDefaultAndDarkPalettes_data();
  void legibleOnDefaultAndDarkPalettes();
  void checkBoxFocusStandsOut_data();
  void checkBoxFocusStandsOut();
};

void LegibilityTest::captionsFit() {
  const auto r = env().start();
  QVERIFY(r);
  const QFontInfo font(r->window.font());
  QVERIFY2(font.family() == QStringLiteral("MS Sans Serif") ||
               font.family() == QStringLiteral("Liberation Sans"),
           qPrintable(font.family() + QStringLiteral(" (install the Debian package fonts-liberation2)")));

  for (const ControlRow& row : controls) {
    QWidget* const w = r->get(row.id);
    const QString caption = shownText(r->window, row);
    const int advance = w->fontMetrics().horizontalAdvance(caption);
    const int height = w->fontMetrics().height();
    const QString name = qText(row.name) + QStringLiteral(" \"") + caption + u'"';
    QStyle* const style = w->style();
    switch (row.kind) {
    case Kind::Label:
      QVERIFY2(advance <= w->width() && height <= w->height(), qPrintable(name));
      break;
    case Kind::CheckBox:
    case Kind::OptionButton: {
      const bool check = row.kind == Kind::CheckBox;
      QStyleOptionButton option;
      option.initFrom(w);
      option.text = caption;
      const QRect text = style->subElementRect(
          check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, w);
      const QRect mark = style->subElementRect(
          check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, w);
      // The text starts where the style puts it and ends inside the control.
      QVERIFY2(text.left() + advance <= w->width() && w->rect().contains(mark), qPrintable(name));
      break;
    }
    case Kind::PushButton: {
      QStyleOptionButton option;
      option.initFrom(w);
      option.text = caption;
      const QRect text = style->subElementRect(QStyle::SE_PushButtonContents, &option, w);
      QVERIFY2(advance <= text.width() && height <= text.height(), qPrintable(name));
      break;
    }
    case Kind::Frame: {
      QStyleOptionGroupBox option;
      option.initFrom(w);
      option.text = caption;
      option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
      const QRect title = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, w);
      QVERIFY2(advance <= title.width() && w->rect().contains(title), qPrintable(name));
      break;
    }
    default:
      break;
    }
  }
}

void LegibilityTest::detailLineShowsAllOfItsText_data() {
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<QString>("detail");
  QTest::newRow("three-problems-video")
      << QStringList{"txtSize=0", "txtLength=0", "cboAudio=abc"}
      << qText(detailLine({detail::invalidSize, detail::invalidLength, detail::invalidAudio}));
  QTest::newRow("three-problems-audio")
      << QStringList{"optAudio", "txtSize=0", "txtLength=0", "txtVideoSize=-1"}
      << qText(detailLine({detail::invalidSize, detail::invalidLength, detail::invalidVideoSize}));
  QTest::newRow("video-too-long") << QStringList{"txtSize=10"} << qText(detail::shortfallVideo);
  QTest::newRow("video-too-big") << QStringList{"optAudio", "chkStandardAudio", "txtVideoSize=640"}
                                 << qText(detail::shortfallAudio);
}

void LegibilityTest::detailLineShowsAllOfItsText() {
  QFETCH(QStringList, steps);
  QFETCH(QString, detail);
  const auto r = env().start();
  QVERIFY(r);
  perform(r->window, steps);
  auto* const line = r->get<QLabel>(Id::lblDetail);
  QCOMPARE(line->text(), detail);
  // Every line of the text is inside the label, and the label covers no
  // other control.
  QVERIFY(line->heightForWidth(line->width()) <= line->height());
  for (const ControlRow& row : controls) {
    QWidget* const other = r->get(row.id);
    if (row.container == Id::Frame3 && other != line && other->isVisible()) {
      QVERIFY2(!other->geometry().intersects(line->geometry()), qPrintable(qText(row.name)));
    }
  }
}

void LegibilityTest::resultNeverMisread_data() {
  QTest::addColumn<Result>("row");
  QTest::newRow("fits") << Result{{}, "664", false, false};
  QTest::newRow("fits-smaller-font") << Result{{"txtSize=99999", "txtLength=10"}, "1365255", true, false};
  QTest::newRow("too-long-even-so") << Result{
      {"txtSize=99999", "txtLength=.0001"}, "136531967936", true, true};
}

// The painted result is the whole number, or visibly ends in an ellipsis; the
// whole number is always in the tooltip and the accessible text.
void LegibilityTest::resultNeverMisread() {
  QFETCH(Result, row);
  const auto r = env().start();
  QVERIFY(r);
  perform(r->window, row.steps);
  auto* const box = r->get<QLineEdit>(Id::txtVidRate);
  QCOMPARE(r->text(Id::txtVidRate), row.result);
  QCOMPARE(box->toolTip(), row.result);
  QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Value), row.result);
  QVERIFY(box->isReadOnly());
  QCOMPARE(box->focusPolicy(), Qt::NoFocus);

  const double size = box->font().pointSizeF();
  QVERIFY2(row.shrunk ? size < r->window.font().pointSizeF() : size == r->window.font().pointSizeF(),
           qPrintable(QString::number(size)));
  QVERIFY2(size >= 7, qPrintable(QString::number(size)));

  const QImage picture = box->grab().toImage();
  // Inside the sunken border, which the classic style draws two pixels wide.
  const QRect inside = picture.rect().adjusted(2, 2, -2, -2);
  const QColor face = mostCommonColour(picture.copy(inside));
  const QRect ink = inkBounds(picture, inside, face);
  QVERIFY(!ink.isEmpty());
  // Nothing runs into the edge of the box.
  QVERIFY2(ink.left() > inside.left() && ink.right() < inside.right(), qPrintable(row.result));
  const QFontMetrics metrics(box->font());
  if (!row.cut) {
    // All of the number's width is painted.
    QVERIFY2(ink.width() >= metrics.horizontalAdvance(row.result) - 3, qPrintable(row.result));
    return;
  }
  // The last glyph is an ellipsis: ink only along the baseline, where every
  // digit also reaches up to its full height.
  const int ellipsis = metrics.horizontalAdvance(QChar(0x2026)) - 2;
  const QRect end(ink.right() - ellipsis + 1, ink.top(), ellipsis, ink.height() / 2);
  QCOMPARE(inkBounds(picture, end, face), QRect());
  QVERIFY(!inkBounds(picture, QRect(end.left(), ink.top(), ellipsis, ink.height()), face).isEmpty());
}

void LegibilityTest::legibleOnDefaultAndDarkPalettes_data() {
  QTest::addColumn<bool>("dark");
  QTest::newRow("default-palette") << false;
  QTest::newRow("dark-palette") << true;
}

// Measured on pictures of the widgets: the link, a caption, the result and
// the ring of an option button that is not selected.
void LegibilityTest::legibleOnDefaultAndDarkPalettes() {
  QFETCH(bool, dark);
  // The measure itself, on pairs whose contrast is well known.
  QCOMPARE(qRound(ui::contrastRatio(Qt::black, Qt::white) * 100), 2100);
  QCOMPARE(qRound(ui::contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white) * 100), 454);

  std::optional<ApplicationPalette> palette;
  if (dark) {
    palette.emplace(darkPalette());
  }
  const auto r = env().start();
  QVERIFY(r);
  const QColor window = QApplication::palette().color(QPalette::Window);

  const QImage link = r->get(Id::lblWebSite)->grab().toImage();
  QVERIFY2(noVisibleDifference(mostCommonColour(link), window), "the link paints a ground of its own");
  QVERIFY2(strongestContrast(link, link.rect(), window) >= 4.5,
           qPrintable(QString::number(strongestContrast(link, link.rect(), window))));
  // Underlined: one row of ink under the whole text (but a glyph's overhang).
  const QRect ink = inkBounds(link, link.rect(), window);
  const int underline = ink.bottom();
  const QRect line = inkBounds(link, QRect(ink.left(), underline, ink.width(), 1), window);
  QVERIFY2(line.width() >= ink.width() - 2, qPrintable(QString::number(line.width())));
  for (int x = line.left(); x <= line.right(); ++x) {
    QVERIFY(ui::contrastRatio(QColor::fromRgb(link.pixel(x, underline)), window) >= 4.5);
  }
  // A link looks like one: blue, on either palette, where a fallback to the
  // text colour would be grey.
  const QColor inkColour = QColor::fromRgb(link.pixel(line.left(), underline));
  QVERIFY2(looksBlue(inkColour), qPrintable(inkColour.name()));

  for (const Id text : {Id::Label1, Id::txtVidRate}) {
    const QImage caption = r->get(text)->grab().toImage();
    const QRect inside = caption.rect().adjusted(2, 2, -2, -2);
    const QColor ground = mostCommonColour(caption.copy(inside));
    QVERIFY2(strongestContrast(caption, inside, ground) >= 4.5, qPrintable(qText(rowOf(text).name)));
  }

  auto* const option = r->get<QRadioButton>(Id::optAudio);
  QVERIFY(!option->isChecked());
  QStyleOptionButton look;
  look.initFrom(option);
  const QRect indicator = option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &look, option);
  const QImage ring = option->grab().toImage();
  QVERIFY2(noVisibleDifference(mostCommonColour(ring), window), "the option paints a ground of its own");
  if (dark) {
    // The ring, not its inside, stands out 3:1 from the window.
    const double contrast = strongestContrast(ring, indicator, window, indicator.adjusted(2, 2, -2, -2));
    QVERIFY2(contrast >= 3, qPrintable(QString::number(contrast)));
    return;
  }
  // Compared pixel for pixel, since the look itself is what is promised here:
  // where the palette's own shades stand out (the default palette's darkest is
  // 3.9:1 on the window, though its smoothed edge paints lighter), the ring is
  // the classic style's, unchanged; only palettes that need it get their own.
  std::unique_ptr<QStyle> classic(QStyleFactory::create(QStringLiteral("Windows")));
  QRadioButton plain(option->text());
  plain.setStyle(classic.get());
  plain.setFont(option->font());
  plain.resize(option->size());
  QCOMPARE(plain.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(indicator),
           ring.convertToFormat(QImage::Format_RGB32).copy(indicator));
}

void LegibilityTest::checkBoxFocusStandsOut_data() {
  QTest::addColumn<QString>("palette");
  QTest::newRow("default-palette") << QString();
  QTest::newRow("dark-palette") << QStringLiteral("dark");
  QTest::newRow("high-contrast-palette") << QStringLiteral("high-contrast");
}

// The audio check box has no caption to ring, so its focus must show on the
// box itself: a good part of the box changes by 3:1 or more when it gains
// the focus, and stands 3:1 from the window; its tick stays legible; the
// mark goes with the focus; and without the focus the box looks as the
// classic style draws it.
void LegibilityTest::checkBoxFocusStandsOut() {
  QFETCH(QString, palette);
  std::optional<ApplicationPalette> applied;
  if (palette == QStringLiteral("dark")) {
    applied.emplace(darkPalette());
  } else if (!palette.isEmpty()) {
    applied.emplace(highContrastPalette());
  }
  const auto r = env().start();
  QVERIFY(r);
  const QColor window = QApplication::palette().color(QPalette::Window);
  auto* const box = r->get<QCheckBox>(Id::chkAudio);
  QCOMPARE(box->checkState(), Qt::Checked);
  QStyleOptionButton look;
  look.initFrom(box);
  const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &look, box);
  const QImage unfocused = box->grab().toImage().convertToFormat(QImage::Format_RGB32);

  click(r->get(Id::txtSize));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(r->focused(), QStringLiteral("chkAudio"));
  const QImage focused = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int marked = 0;
  for (int y = indicator.top(); y <= indicator.bottom(); ++y) {
    for (int x = indicator.left(); x <= indicator.right(); ++x) {
      const QColor now = QColor::fromRgb(focused.pixel(x, y));
      if (ui::contrastRatio(now, QColor::fromRgb(unfocused.pixel(x, y))) >= 3 &&
          ui::contrastRatio(now, window) >= 3) {
        ++marked;
      }
    }
  }
  const int area = indicator.width() * indicator.height();
  QVERIFY2(marked * 3 >= area, qPrintable(QStringLiteral("%1 of %2 pixels").arg(marked).arg(area)));
  const QRect inside = indicator.adjusted(2, 2, -2, -2);
  const QColor fill = mostCommonColour(focused.copy(inside));
  QVERIFY(strongestContrast(focused, inside, fill) >= 3);

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QVERIFY(r->focused() != QStringLiteral("chkAudio"));
  QCOMPARE(box->grab().toImage().convertToFormat(QImage::Format_RGB32), unfocused);
  if (palette.isEmpty()) {
    std::unique_ptr<QStyle> classic(QStyleFactory::create(QStringLiteral("Windows")));
    QCheckBox plain;
    plain.setStyle(classic.get());
    plain.setCheckState(Qt::Checked);
    plain.resize(box->size());
    QCOMPARE(plain.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(indicator),
             unfocused.copy(indicator));
  }
}

TOVIK_TEST_MAIN(LegibilityTest)
#include "legibility_test.moc"
