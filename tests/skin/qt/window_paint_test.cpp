// Pixel tests of the shared window drawing: polylines, the title strip,
// the window frame, the window region and drawing at a device pixel ratio
// of 2. Widgets are grabbed offscreen and compared pixel for pixel with
// images built here from the drawing rules.
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPoint>
#include <QTest>
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "paint_test_support.h"
#include "skin/qt/title_widgets.h"
#include "skin/qt/window_paint.h"
#include "skin/skin_strips.h"

using lexra::test::FirstDifference;
using lexra::test::FixedSkin;
using lexra::test::Grab;
using lexra::test::Hex;
using lexra::test::HexOf;
using lexra::test::PaintedWidget;

namespace {

const QRgb kBackground = qRgb(255, 255, 255);

// The pixels of `image` that are not the background, sorted by row, then
// column.
QList<QPoint> PaintedPixels(const QImage& image) {
  QList<QPoint> out;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFFu) != (kBackground & 0xFFFFFFu)) out.append(QPoint(x, y));
  return out;
}

QList<QPoint> Pixels(std::initializer_list<std::pair<int, int>> xy) {
  QList<QPoint> out;
  for (auto [x, y] : xy) out.append(QPoint(x, y));
  std::sort(out.begin(), out.end(),
            [](QPoint a, QPoint b) { return std::make_pair(a.y(), a.x()) < std::make_pair(b.y(), b.x()); });
  return out;
}

// Which strip row each row of an H-row title panel shows, written out for
// the two panel heights in use: 29 shows every strip row once; 31 repeats
// rows 7 and 21, as a nearest-neighbour scale of 29 rows to 31 does.
std::vector<int> StripRowsFor(int height) {
  std::vector<int> rows;
  for (int r = 0; r < 29; ++r) {
    rows.push_back(r);
    if (height == 31 && (r == 7 || r == 21)) rows.push_back(r);
  }
  return rows;
}

// The title strip of a W x H panel as the drawing rules describe it:
// strip rows across the whole width, the outline in EdgeColor pixel run by
// pixel run, and the bottom row EdgeColor | FrameColor x3 | EdgeColor ... |
// FrameColor x3 | EdgeColor.
QImage ExpectedTitleStrip(int w, int h, const lexra::SkinState& skin) {
  QImage image(w, h, QImage::Format_RGB32);
  const std::vector<int> rows = StripRowsFor(h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, skin.strip.pixel(0, rows[static_cast<size_t>(y)]));
  const QRgb edge = lexra::ToQColor(skin.colors.EdgeColor).rgb();
  const QRgb frame = lexra::ToQColor(skin.colors.FrameColor).rgb();
  auto run = [&](int x0, int x1, int y0, int y1, QRgb c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) image.setPixel(x, y, c);
  };
  run(0, 0, 5, h - 1, edge);          // left side
  run(0, 1, 5, 5, edge);
  run(1, 1, 4, 4, edge);
  run(1, 2, 3, 3, edge);
  run(2, 3, 2, 2, edge);
  run(3, 5, 1, 1, edge);
  run(5, w - 6, 0, 0, edge);          // top
  run(w - 6, w - 4, 1, 1, edge);      // right side, the mirror image
  run(w - 4, w - 3, 2, 2, edge);
  run(w - 3, w - 2, 3, 3, edge);
  run(w - 2, w - 2, 4, 4, edge);
  run(w - 2, w - 1, 5, 5, edge);
  run(w - 1, w - 1, 5, h - 1, edge);
  run(4, w - 5, h - 1, h - 1, edge);  // bottom line
  run(1, 3, h - 1, h - 1, frame);
  run(w - 4, w - 2, h - 1, h - 1, frame);
  return image;
}

// The window frame of a W x H window (title panel ending at row t) over a
// white body: pixel runs in the order the three lines are drawn.
QImage ExpectedFrame(int w, int h, int t, const lexra::SkinState& skin) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(kBackground);
  const QRgb edge = lexra::ToQColor(skin.colors.EdgeColor).rgb();
  const QRgb frame = lexra::ToQColor(skin.colors.FrameColor).rgb();
  auto run = [&](int x0, int x1, int y0, int y1, QRgb c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) image.setPixel(x, y, c);
  };
  // Outer line: left from the title row down, bottom, right up to row t + 1.
  run(0, 0, t, h - 1, edge);
  run(0, w - 1, h - 1, h - 1, edge);
  run(w - 1, w - 1, t + 1, h - 1, edge);
  // Inner line, with its bevel pixels (3, t + 1) and (w - 3, t + 1), (w - 4, t).
  run(3, 3, t + 1, t + 1, edge);
  run(2, 2, t + 2, h - 3, edge);
  run(2, w - 4, h - 3, h - 3, edge);
  run(w - 3, w - 3, t + 1, h - 3, edge);
  run(w - 4, w - 4, t, t, edge);
  // Middle line and the two single pixels.
  run(2, 2, t + 1, t + 1, frame);
  run(1, 1, t + 1, h - 2, frame);
  run(1, w - 3, h - 2, h - 2, frame);
  run(w - 2, w - 2, t + 1, h - 2, frame);
  run(w - 3, w - 3, t + 1, t + 1, frame);
  return image;
}

}  // namespace

class WindowPaintTest : public QObject {
  Q_OBJECT
 private slots:
  void DrawPolyline_Points_CoverEachFirstPointAndNotTheLast_data() {
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<QPoint>>("expected");
    QTest::newRow("rightward") << QList<QPoint>{{1, 1}, {5, 1}}
                               << Pixels({{1, 1}, {2, 1}, {3, 1}, {4, 1}});
    QTest::newRow("leftward") << QList<QPoint>{{5, 1}, {1, 1}}
                              << Pixels({{2, 1}, {3, 1}, {4, 1}, {5, 1}});
    QTest::newRow("downward") << QList<QPoint>{{2, 1}, {2, 4}} << Pixels({{2, 1}, {2, 2}, {2, 3}});
    QTest::newRow("upward") << QList<QPoint>{{2, 4}, {2, 1}} << Pixels({{2, 2}, {2, 3}, {2, 4}});
    QTest::newRow("joint once, final point left out")
        << QList<QPoint>{{1, 1}, {4, 1}, {4, 4}}
        << Pixels({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}});
    QTest::newRow("closed square leaves its start")
        << QList<QPoint>{{1, 1}, {3, 1}, {3, 3}, {1, 3}, {1, 1}}
        << Pixels({{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}});
    QTest::newRow("zero length") << QList<QPoint>{{3, 3}, {3, 3}} << QList<QPoint>{};
    QTest::newRow("one point") << QList<QPoint>{{3, 3}} << QList<QPoint>{};
    QTest::newRow("one-pixel diagonal") << QList<QPoint>{{3, 1}, {2, 2}} << Pixels({{3, 1}});
    QTest::newRow("45 degrees") << QList<QPoint>{{1, 1}, {4, 4}} << Pixels({{1, 1}, {2, 2}, {3, 3}});
    QTest::newRow("shallow, up and left") << QList<QPoint>{{5, 2}, {3, 1}} << Pixels({{4, 1}, {5, 2}});
    QTest::newRow("off the image is clipped") << QList<QPoint>{{-3, 2}, {2, 2}}
                                              << Pixels({{0, 2}, {1, 2}});
  }
  void DrawPolyline_Points_CoverEachFirstPointAndNotTheLast() {
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<QPoint>, expected);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(kBackground);
    {
      QPainter painter(&image);
      const std::vector<QPoint> pts(points.begin(), points.end());
      lexra::DrawPolyline(painter, pts, Qt::black);
    }
    QCOMPARE(PaintedPixels(image), expected);
  }

  void PaintTitleStrip_Panel_MatchesTheRulePixelForPixel_data() {
    QTest::addColumn<int>("skin");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("main window, Blue Aqua") << 0 << 354 << 29;
    QTest::newRow("main window, Blue Xp") << 10 << 354 << 29;
    QTest::newRow("Vista Black (row 28 is not the edge colour)") << 17 << 354 << 29;
    QTest::newRow("fallback skin") << 255 << 354 << 29;
    QTest::newRow("add-word window, 31 rows") << 0 << 300 << 31;
    QTest::newRow("31 rows, Vista Light Green") << 18 << 300 << 31;
    QTest::newRow("narrow panel") << 3 << 20 << 29;
  }
  void PaintTitleStrip_Panel_MatchesTheRulePixelForPixel() {
    QFETCH(int, skin);
    QFETCH(int, width);
    QFETCH(int, height);
    FixedSkin source(skin);
    lexra::SkinTitlePanel panel(source, nullptr);
    panel.resize(width, height);
    const QString diff =
        FirstDifference(Grab(panel), ExpectedTitleStrip(width, height, source.CurrentSkin()));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
  }

  // The edge cases of a 354 x 29 main-window title strip, one run per row.
  void PaintTitleStrip_MainWindowPanel_EdgeCases_data() {
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("x0");
    QTest::addColumn<int>("x1");
    QTest::addColumn<QString>("colour");  // "edge", "frame" or "strip<row>"
    QTest::newRow("row 0 outline") << 0 << 5 << 348 << "edge";
    QTest::newRow("bottom row, left end") << 28 << 0 << 0 << "edge";
    QTest::newRow("bottom row, left corner") << 28 << 1 << 3 << "frame";
    QTest::newRow("bottom line") << 28 << 4 << 349 << "edge";
    QTest::newRow("bottom row, right corner") << 28 << 350 << 352 << "frame";
    QTest::newRow("bottom row, right end") << 28 << 353 << 353 << "edge";
    QTest::newRow("outside the outline, row 1") << 1 << 0 << 2 << "strip1";
    QTest::newRow("outside the outline, right of row 1") << 1 << 351 << 353 << "strip1";
    QTest::newRow("inside, row 1") << 1 << 6 << 347 << "strip1";
    QTest::newRow("left side") << 20 << 0 << 0 << "edge";
    QTest::newRow("inside, row 20") << 20 << 1 << 352 << "strip20";
    QTest::newRow("right side") << 20 << 353 << 353 << "edge";
  }
  void PaintTitleStrip_MainWindowPanel_EdgeCases() {
    QFETCH(int, y);
    QFETCH(int, x0);
    QFETCH(int, x1);
    QFETCH(QString, colour);
    for (int skin : {0, 17}) {
      FixedSkin source(skin);
      const lexra::SkinState& state = source.CurrentSkin();
      lexra::SkinTitlePanel panel(source, nullptr);
      panel.resize(354, 29);
      const QImage image = Grab(panel);
      QRgb expected;
      if (colour == "edge") {
        expected = lexra::ToQColor(state.colors.EdgeColor).rgb();
      } else if (colour == "frame") {
        expected = lexra::ToQColor(state.colors.FrameColor).rgb();
      } else {
        const auto row = lexra::StripPixel(lexra::SkinStripBitmap(skin), colour.mid(5).toInt());
        QVERIFY(row.has_value());
        expected = lexra::ToQColor(*row).rgb();
      }
      for (int x = x0; x <= x1; ++x) {
        QVERIFY2(Hex(image, x, y) == Hex(expected),
                 qPrintable(QString("skin %1 at (%2, %3): %4, expected %5")
                                .arg(skin).arg(x).arg(y).arg(Hex(image, x, y), Hex(expected))));
      }
    }
  }

  // Panel heights other than 29 scale the strip like Qt's own
  // nearest-neighbour image scaling.
  void PaintTitleStrip_OtherHeights_ScaleLikeNearestNeighbour_data() {
    QTest::addColumn<int>("height");
    QTest::newRow("31") << 31;
    QTest::newRow("29") << 29;
    QTest::newRow("40") << 40;
    QTest::newRow("20") << 20;
  }
  void PaintTitleStrip_OtherHeights_ScaleLikeNearestNeighbour() {
    QFETCH(int, height);
    const lexra::SkinState skin = lexra::LoadSkinState(2);
    QImage ours(40, height, QImage::Format_RGB32);
    QImage qts(40, height, QImage::Format_RGB32);
    {
      QPainter painter(&ours);
      lexra::PaintTitleStrip(painter, ours.size(), skin);
    }
    {
      QPainter painter(&qts);
      painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
      painter.drawImage(QRect(0, 0, 40, height), skin.strip);
    }
    // Column 20 lies inside the outline down to the bottom line.
    for (int y = 1; y < height - 1; ++y) {
      QVERIFY2(Hex(ours, 20, y) == Hex(qts, 20, y),
               qPrintable(QString("row %1: %2, Qt scales to %3").arg(y).arg(Hex(ours, 20, y), Hex(qts, 20, y))));
    }
  }

  void PaintWindowFrame_Window_MatchesTheRulePixelForPixel_data() {
    QTest::addColumn<int>("skin");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("titleLastRow");
    QTest::newRow("main window") << 0 << 354 << 432 << 28;
    QTest::newRow("compact height, Vista Light Green") << 18 << 354 << 130 << 28;
    QTest::newRow("add-word window title") << 10 << 200 << 120 << 30;
    QTest::newRow("small") << 5 << 12 << 40 << 28;
  }
  void PaintWindowFrame_Window_MatchesTheRulePixelForPixel() {
    QFETCH(int, skin);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, titleLastRow);
    const lexra::SkinState state = lexra::LoadSkinState(skin);
    PaintedWidget window(QSize(width, height), Qt::white, [&](QPainter& p, QSize size) {
      lexra::PaintWindowFrame(p, size, state, titleLastRow);
    });
    const QImage image = Grab(window);
    const QString diff = FirstDifference(image, ExpectedFrame(width, height, titleLastRow, state));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    // Read across the middle: EdgeColor outside, FrameColor, EdgeColor inside.
    const QString edge = HexOf(state.colors.EdgeColor);
    const QString frame = HexOf(state.colors.FrameColor);
    const int midY = (titleLastRow + height) / 2;
    const int midX = width / 2;
    QCOMPARE(QStringList({Hex(image, 0, midY), Hex(image, 1, midY), Hex(image, 2, midY), Hex(image, 3, midY)}),
             QStringList({edge, frame, edge, "FFFFFF"}));
    QCOMPARE(QStringList({Hex(image, width - 1, midY), Hex(image, width - 2, midY), Hex(image, width - 3, midY),
                          Hex(image, width - 4, midY)}),
             QStringList({edge, frame, edge, "FFFFFF"}));
    QCOMPARE(QStringList({Hex(image, midX, height - 1), Hex(image, midX, height - 2),
                          Hex(image, midX, height - 3), Hex(image, midX, height - 4)}),
             QStringList({edge, frame, edge, "FFFFFF"}));
    // The two single pixels.
    QCOMPARE(Hex(image, 1, titleLastRow + 1), frame);
    QCOMPARE(Hex(image, width - 2, titleLastRow + 1), frame);
  }

  // Row spans of the window region, the top corners against the title
  // strip's outline.
  void RoundedWindowRegion_MainWindow_RowSpans_data() {
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("row 0") << 0 << 5 << 348;
    QTest::newRow("row 1") << 1 << 3 << 350;
    QTest::newRow("row 2") << 2 << 2 << 351;
    QTest::newRow("row 3") << 3 << 1 << 352;
    QTest::newRow("row 4") << 4 << 1 << 352;
    QTest::newRow("row 5") << 5 << 0 << 353;
    QTest::newRow("row 6") << 6 << 0 << 353;
    QTest::newRow("last window row") << 431 << 0 << 353;
    QTest::newRow("below the window, square") << 432 << 0 << 353;
    QTest::newRow("last region row") << 444 << 5 << 348;
    QTest::newRow("past the region") << 445 << -1 << -1;
  }
  void RoundedWindowRegion_MainWindow_RowSpans() {
    QFETCH(int, y);
    QFETCH(int, first);
    QFETCH(int, last);
    const QRegion region = lexra::RoundedWindowRegion(QSize(354, 432));
    int seenFirst = -1;
    int seenLast = -1;
    int count = 0;
    for (int x = -2; x < 358; ++x) {
      if (!region.contains(QPoint(x, y))) continue;
      if (seenFirst < 0) seenFirst = x;
      seenLast = x;
      ++count;
    }
    QCOMPARE(seenFirst, first);
    QCOMPARE(seenLast, last);
    QCOMPARE(count, first < 0 ? 0 : last - first + 1);  // one span, no holes
  }

  // Every pixel the region leaves out at the top corners is one the title
  // strip leaves outside its outline, and the outline itself lies inside.
  void RoundedWindowRegion_TopCorners_FollowTheTitleOutline() {
    FixedSkin source(0);
    lexra::SkinTitlePanel panel(source, nullptr);
    panel.resize(354, 29);
    const QImage image = Grab(panel);
    const QRegion region = lexra::RoundedWindowRegion(QSize(354, 432));
    const QRgb edge = lexra::ToQColor(source.CurrentSkin().colors.EdgeColor).rgb();
    for (int y = 1; y <= 5; ++y) {  // row 0 of the strip is all EdgeColor
      int firstEdge = 0;
      while ((image.pixel(firstEdge, y) & 0xFFFFFFu) != (edge & 0xFFFFFFu)) ++firstEdge;
      QVERIFY2(region.contains(QPoint(firstEdge, y)) && !region.contains(QPoint(firstEdge - 1, y)),
               qPrintable(QString("row %1: outline starts at %2").arg(y).arg(firstEdge)));
      const int mirror = 353 - firstEdge;
      QVERIFY(region.contains(QPoint(mirror, y)) && !region.contains(QPoint(mirror + 1, y)));
    }
  }

  void ShapeWindow_Window_GetsTheRegionOfItsSize() {
    QWidget window;
    window.resize(354, 432);
    lexra::ShapeWindow(window);
    QCOMPARE(window.mask(), lexra::RoundedWindowRegion(QSize(354, 432)));
    // Made once: a later change of height keeps it.
    window.resize(354, 130);
    QCOMPARE(window.mask(), lexra::RoundedWindowRegion(QSize(354, 432)));
  }

  // At a device pixel ratio of 2 every logical pixel becomes a 2 x 2 block
  // of one colour: no half-pixel lines, no blending.
  void Painting_AtDevicePixelRatio2_ScalesWholePixels_data() {
    QTest::addColumn<int>("kind");  // 0 title strip, 1 frame
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("title strip, 29 rows") << 0 << 354 << 29;
    QTest::newRow("title strip, 31 rows") << 0 << 300 << 31;
    QTest::newRow("frame") << 1 << 120 << 90;
  }
  void Painting_AtDevicePixelRatio2_ScalesWholePixels() {
    QFETCH(int, kind);
    QFETCH(int, width);
    QFETCH(int, height);
    const lexra::SkinState skin = lexra::LoadSkinState(0);
    auto paint = [&](QImage& image) {
      image.fill(kBackground);
      QPainter painter(&image);
      if (kind == 0) {
        lexra::PaintTitleStrip(painter, QSize(width, height), skin);
      } else {
        lexra::PaintWindowFrame(painter, QSize(width, height), skin);
      }
    };
    QImage once(width, height, QImage::Format_RGB32);
    paint(once);
    QImage twice(2 * width, 2 * height, QImage::Format_RGB32);
    twice.setDevicePixelRatio(2);
    paint(twice);
    twice.setDevicePixelRatio(1);
    const QString diff = FirstDifference(twice, once.scaled(2 * width, 2 * height, Qt::IgnoreAspectRatio,
                                                            Qt::FastTransformation));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
  }
};

QTEST_MAIN(WindowPaintTest)
#include "window_paint_test.moc"
