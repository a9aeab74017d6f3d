// The skin state, the compiled-in pictures and the skinned widgets: gradient
// panels, list rows, title images, the shadow label and dragging a window
// by its title.
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QToolButton>
#include <QTest>
#include <array>

#include "paint_test_support.h"
#include "resources/resources.h"
#include "skin/qt/button_style.h"
#include "skin/qt/control_colors.h"
#include "skin/qt/gradient_panel.h"
#include "skin/qt/list_rows.h"
#include "skin/qt/title_widgets.h"
#include "skin/qt/window_drag.h"
#include "skin/skin_strips.h"
#include "skin/skin_table.h"

using lexra::test::FixedSkin;
using lexra::test::Grab;
using lexra::test::Hex;
using lexra::test::HexOf;

namespace {

// Every colour of a SkinColors, in declaration order, for comparing whole
// sets.
QStringList AllColors(const lexra::SkinColors& c) {
  // Builds hex strings rather than comparing Color values, so a failing QCOMPARE prints every
  // colour side by side. Both sides of a comparison must come from this function, because the
  // lists are matched position by position.
  QStringList out;
  for (lexra::Color v :
       {c.EdgeColor, c.FrameColor, c.SkinColor, c.PhraseRowColor, c.ToolPanelTop, c.ToolPanelBottom,
        c.LanguagePanelTop, c.LanguagePanelBottom, c.WindowBackground, c.WordListBackground,
        c.TranslationViewBackground, c.RelatedListBackground, c.RelatedViewBackground,
        c.PhraseListBackground, c.StatusLabelText, c.StatusLabelBackground, c.EditPanelBackground,
        c.WordsPanelBackground, c.RelatedPanelBackground, c.PhrasePanelBackground,
        c.ClipboardButtonFace, c.ContainButtonFace, c.PhraseButtonFace}) {
    out << HexOf(v);
  }
  return out;
}

// What one list row shows: its fill (sampled at the right end, where no
// text reaches), the first column with text ink, and how many pixels are
// ink.
struct RowLook {
  QString fill;
  int firstInk = -1;
  int ink = 0;
};

// Every pixel whose RGB differs from the sampled fill counts as ink, including antialiased edge
// pixels. Two rows compare fairly only when they use the same font and text.
RowLook LookOfRow(const QImage& image, const QRect& rect) {
  RowLook look;
  const QRgb fill = image.pixel(rect.right() - 1, rect.top());
  look.fill = Hex(fill);
  for (int x = rect.left(); x <= rect.right(); ++x) {
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      // Masking with 0xFFFFFF drops alpha, so a pixel that differs from the fill only in alpha is
      // not counted as ink.
      if ((image.pixel(x, y) & 0xFFFFFFu) == (fill & 0xFFFFFFu)) continue;
      ++look.ink;
      // x is the outer loop, so the first differing pixel found is in the leftmost inked column.
      // For a row starting at x = 0 whose text begins at x = 5, firstInk is 5.
      if (look.firstInk < 0) look.firstInk = x - rect.left();
    }
  }
  return look;
}

// Returns a list owned by `parent`. The delegate is parented to the list, so it goes away with it.
// The fixed pixel-size font keeps ink counts and indents the same from run to run.
QListWidget* MakeList(QWidget& parent, const QStringList& items, lexra::SkinListDelegate::Kind kind,
                      const lexra::SkinSource& skin, QColor background) {
  auto* list = new QListWidget(&parent);
  list->setFrameShape(QFrame::NoFrame);
  list->setItemDelegate(new lexra::SkinListDelegate(kind, skin, list));
  // Only PhraseList allows several selected rows. The phrase test selects rows 2 and 3 together,
  // which SingleSelection would reduce to one.
  list->setSelectionMode(kind == lexra::SkinListDelegate::Kind::PhraseList
                             ? QAbstractItemView::ExtendedSelection
                             : QAbstractItemView::SingleSelection);
  QPalette palette = list->palette();
  // Base is where rows without their own fill show the list background. The word-list test reads
  // it back below the last row.
  palette.setColor(QPalette::Base, background);
  palette.setColor(QPalette::Text, Qt::black);
  list->setPalette(palette);
  QFont font("Liberation Sans");
  font.setPixelSize(14);
  list->setFont(font);
  list->addItems(items);
  list->setGeometry(0, 0, 160, 120);
  return list;
}

// Sends a mouse event with explicit positions and buttons to `target`,
// as the window system would (unhandled events travel to the parents).
// `global` is the pointer on the screen, which stays put while the window
// moves under it.
void SendMouse(QWidget& target, QEvent::Type type, QPoint global, Qt::MouseButton button,
               Qt::MouseButtons buttons, quint64 time) {
  // The local position is recomputed from the target's current place on screen for each event.
  // While the window moves, the same global point maps to a different local point.
  const QPointF local = target.mapFromGlobal(QPointF(global));
  QMouseEvent event(type, local, QPointF(global), button, buttons, Qt::NoModifier);
  // Timestamps are given explicitly and increase across the calls of a test, so the event order is
  // unambiguous.
  event.setTimestamp(time);
  // sendEvent delivers at once, before it returns. The following calls therefore see the state
  // this event left behind.
  QApplication::sendEvent(&target, &event);
}

}  // namespace

// Each private slot is one test. A slot ending in _data supplies the rows for the slot of the same
// name without that suffix.
class SkinWidgetsTest : public QObject {
  Q_OBJECT
 private slots:
  // stripOf names the SkinTable row that must supply the picture. Valid indices map to themselves,
  // and each out-of-range index (20, 255, -1) maps to row 14.
  void LoadSkinState_EveryIndex_StripAndColoursOfTheCompiledInStrip_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("stripOf");
    for (int i = 0; i < lexra::kSkinCount; ++i) QTest::addRow("skin %d", i) << i << i;
    QTest::newRow("20 falls back") << 20 << 14;
    QTest::newRow("255 falls back") << 255 << 14;
    QTest::newRow("-1 falls back") << -1 << 14;
  }
  void LoadSkinState_EveryIndex_StripAndColoursOfTheCompiledInStrip() {
    QFETCH(int, index);
    QFETCH(int, stripOf);
    const lexra::SkinState state = lexra::LoadSkinState(index);
    // The requested index is kept even when the strip falls back. For example, index 255 stays 255
    // while its strip and colours come from row 14.
    QCOMPARE(state.index, index);
    QCOMPARE(state.strip.size(), QSize(1, 29));
    // The expected bytes are looked up through the table row's StripName, independently of
    // LoadSkinState.
    const auto bytes = lexra::FindStripResource(lexra::SkinTable[static_cast<size_t>(stripOf)].StripName);
    for (int row = 0; row < 29; ++row) {
      // StripPixel returns an optional. Each of the 29 rows must decode to a value before it is
      // compared with the loaded image.
      const auto pixel = lexra::StripPixel(bytes, row);
      QVERIFY(pixel.has_value());
      QCOMPARE(Hex(state.strip.pixel(0, row)), HexOf(*pixel));
    }
    // The whole colour set must equal DeriveSkinColors for the fallback row. The three comparisons
    // after it also tie the outline colours straight to the table.
    QCOMPARE(AllColors(state.colors), AllColors(lexra::DeriveSkinColors(stripOf)));
    const lexra::SkinTableRow& row = lexra::SkinTable[static_cast<size_t>(stripOf)];
    QCOMPARE(HexOf(state.colors.EdgeColor), HexOf(row.EdgeColor));
    QCOMPARE(HexOf(state.colors.SkinColor), HexOf(row.SkinColor));
    QCOMPARE(HexOf(state.colors.FrameColor), HexOf(row.FrameColor));
  }

  void ToQColor_FromQColor_RoundTrip() {
    // The values include the black and white extremes, where an off-by-one in a channel conversion
    // would show at the boundaries.
    for (lexra::Color c : {lexra::ColorFromRgbHex(0x6C8CBD), lexra::ColorFromRgbHex(0x000000),
                           lexra::ColorFromRgbHex(0xFFFFFF), lexra::ColorFromRgbHex(0x0058E6)}) {
      const QColor q = lexra::ToQColor(c);
      QCOMPARE(Hex(q.rgb()), HexOf(c));
      QCOMPARE(lexra::FromQColor(q), c);
    }
  }

  void Resources_EveryPicture_IsThereInItsSize_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("title images") << "F1_IMAGELIST1" << QSize(144, 16);
    // The seven glyph bitmaps share one 12 x 14 size. The clipboard picture on the next row is 14
    // x 12, the other way round.
    for (const char* glyph : {"BTNADD_BITMAP", "BTNINFO_BITMAP", "BTNQUESTION_BITMAP", "BTNSETTING_BITMAP",
                              "BTNFIND_BITMAP", "BBADD_BITMAP", "BBREL_BITMAP"}) {
      QTest::newRow(glyph) << glyph << QSize(12, 14);
    }
    QTest::newRow("camera") << "BBCLIPBOARD_BITMAP" << QSize(14, 12);
    QTest::newRow("icon") << "MAINICON" << QSize(32, 32);
    QTest::newRow("small icon") << "MAINICON_16" << QSize(16, 16);
  }
  void Resources_EveryPicture_IsThereInItsSize() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    // ResourcePath takes a C string, so the test name is converted through Latin-1 first.
    const QImage image(lexra::ResourcePath(name.toLatin1().constData()));
    QVERIFY2(!image.isNull(), qPrintable(name));
    QCOMPARE(image.size(), size);
    int drawn = 0;  // pixels that are neither transparent nor white
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) != 0 && (image.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) ++drawn;
    // More than ten inked pixels shows that the picture loaded with content, not as a blank or
    // all-white image of the right size.
    QVERIFY(drawn > 10);
  }

  void LoadTitleImageList_WhiteBecomesTransparent() {
    const QImage source(lexra::ResourcePath("F1_IMAGELIST1"));
    // The pixmap is converted to ARGB32 so pixel() reports alpha as stored.
    const QImage list = lexra::LoadTitleImageList().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(list.size(), QSize(144, 16));
    int opaque = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 144; ++x) {
        const bool white = (source.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu;
        // Alpha must be exactly 0 or 255, with no partial transparency.
        QCOMPARE(qAlpha(list.pixel(x, y)), white ? 0 : 255);
        if (!white) {
          ++opaque;
          QCOMPARE(Hex(list.pixel(x, y)), Hex(source.pixel(x, y)));
        }
        // Columns 32 to 47 are cell 2 of the 144-pixel strip (32 / 16 = 2). That cell must be
        // entirely white in the source.
        if (x >= 32 && x < 48) QVERIFY2(white, "image 2 is blank");
      }
    }
    QVERIFY(opaque > 0);
  }

  // Each image index shows its 16 x 16 cell; the panel shows through the
  // white (transparent) pixels.
  void TitleImage_Index_ShowsThatCellOverThePanel() {
    const QImage source(lexra::ResourcePath("F1_IMAGELIST1"));
    FixedSkin skin(0);
    // A height of 29 matches the strip's 29 rows, so panel row r shows strip row r with no
    // scaling.
    lexra::SkinTitlePanel panel(skin, nullptr);
    panel.resize(354, 29);
    // Parented to the panel so that grabbing the panel includes the image. The starting index 3 is
    // overwritten by the loop below.
    auto* image = new lexra::TitleImage(lexra::LoadTitleImageList(), 3, &panel);
    // Placing the image at y = 7 puts image row y on strip row 7 + y. Columns 313 to 328 lie
    // inside the panel's outline.
    image->move(313, 7);
    for (int index = 0; index < 9; ++index) {
      image->setImageIndex(index);
      QCOMPARE(image->imageIndex(), index);
      const QImage shot = Grab(panel);
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          const QRgb cell = source.pixel(index * 16 + x, y);
          // A white source pixel must show the strip colour behind it. For example, with index 4,
          // source pixel (70, 2) is compared at panel pixel (319, 9), and if it is white the
          // expected colour is strip row 9.
          const QRgb expected = (cell & 0xFFFFFFu) == 0xFFFFFFu ? skin.CurrentSkin().strip.pixel(0, 7 + y) : cell;
          QCOMPARE(Hex(shot, 313 + x, 7 + y), Hex(expected));
        }
      }
    }
  }

  void ShadowLabel_Text_WhiteOverItsGreyShadow() {
    QWidget backdrop;
    backdrop.resize(120, 30);
    // A black backdrop makes both the white text and the 808080 shadow differ from the background.
    backdrop.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::black);
    backdrop.setPalette(palette);
    QFont font("Liberation Sans");
    font.setPixelSize(14);
    backdrop.setFont(font);
    auto* label = new lexra::ShadowLabel("Lexra 8.1 ", &backdrop);
    label->adjustSize();
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The label is one pixel wider and taller than the bold text's metrics. The check below relies
    // on that extra room: the pixel down and right of each white pixel must not be backdrop black.
    QCOMPARE(label->size(), QSize(metrics.horizontalAdvance("Lexra 8.1 ") + 1, metrics.height() + 1));
    const QImage shot = Grab(backdrop);
    int white = 0;
    int shadow = 0;
    for (int y = 0; y < label->height(); ++y) {
      for (int x = 0; x < label->width(); ++x) {
        const QString c = Hex(shot, x, y);
        if (c == "FFFFFF") {
          ++white;
          // Below right of a fully white pixel lies shadow or more text.
          const QString below = Hex(shot, x + 1, y + 1);
          QVERIFY2(below != "000000",
                   qPrintable(QString("(%1, %2)").arg(x + 1).arg(y + 1)));
        }
        if (c == "808080") ++shadow;
      }
    }
    // The minimum counts show that both text and shadow were drawn.
    QVERIFY(white > 20);
    QVERIFY(shadow > 5);
  }

  void GradientPanel_Rows_FollowGradientRow_data() {
    QTest::addColumn<uint>("top");
    QTest::addColumn<uint>("bottom");
    QTest::addColumn<int>("height");
    // Each row gives the top colour, the bottom colour and the height. The one-row case leaves
    // only row 0, and "darker to lighter" exercises rising channels.
    QTest::newRow("LanguagePanel at creation") << 0xFFFFFFu << 0xC0C0C0u << 33;
    QTest::newRow("ToolPanel, Blue Aqua") << 0xEDF3FBu << 0xA4C2EBu << 28;
    QTest::newRow("ToolPanel, Blue Xp") << 0xCCDEFAu << 0x0058E6u << 28;
    QTest::newRow("darker to lighter") << 0x102030u << 0xF0E0D0u << 7;
    QTest::newRow("one row") << 0x123456u << 0x654321u << 1;
  }
  void GradientPanel_Rows_FollowGradientRow() {
    QFETCH(uint, top);
    QFETCH(uint, bottom);
    QFETCH(int, height);
    const lexra::Color t = lexra::ColorFromRgbHex(top);
    const lexra::Color b = lexra::ColorFromRgbHex(bottom);
    // The panel is built all white and then recoloured, so the check also covers setColors
    // repainting with the new pair.
    lexra::GradientPanel panel(lexra::kWhite, lexra::kWhite, nullptr);
    panel.resize(353, height);
    panel.setColors(t, b);
    QCOMPARE(panel.topColor(), t);
    QCOMPARE(panel.bottomColor(), b);
    const QImage shot = Grab(panel);
    for (int y = 0; y < height; ++y) {
      // Every panel row must equal GradientRow for that row index. Columns 0, 1, 176 and 352 cover
      // both ends and the middle, so each row is one flat colour.
      const QString expected = HexOf(lexra::GradientRow(t, b, y, height));
      for (int x : {0, 1, 176, 352}) {
        QVERIFY2(Hex(shot, x, y) == expected,
                 qPrintable(QString("row %1: %2, expected %3").arg(y).arg(Hex(shot, x, y), expected)));
      }
    }
    // Row 0 is exactly the top colour, whatever the height.
    QCOMPARE(Hex(shot, 0, 0), HexOf(t));
  }

  // Truncation toward zero when the channels fall: white to black over 7
  // rows gives 255 - 36 in row 1, not 255 - 37.
  void GradientPanel_FallingChannels_TruncateTowardZero() {
    // White to black over 7 rows. Row 1: -255 × 1 / 7 = -36.4 truncates to -36, giving 219 (DB).
    // Row 6: -255 × 6 / 7 = -218.6 truncates to -218, giving 37 (25). Flooring would give DA and
    // 24 instead.
    lexra::GradientPanel panel(lexra::kWhite, lexra::ColorFromRgbHex(0x000000), nullptr);
    panel.resize(10, 7);
    const QImage shot = Grab(panel);
    QCOMPARE(Hex(shot, 5, 1), QString("DBDBDB"));
    QCOMPARE(Hex(shot, 5, 6), QString("252525"));
  }

  void WordList_Rows_FillWeightAndIndent_data() {
    QTest::addColumn<int>("selected");  // -1: none
    QTest::newRow("no selection") << -1;
    QTest::newRow("first row selected") << 0;
    QTest::newRow("second row selected") << 1;
  }
  void WordList_Rows_FillWeightAndIndent() {
    QFETCH(int, selected);
    FixedSkin skin(0);
    const QColor background = lexra::ToQColor(skin.CurrentSkin().colors.WordListBackground);
    QWidget window;
    window.resize(160, 120);
    // The same word twice, so the weights can be compared by their ink.
    QListWidget* list = MakeList(window, {"makan", "makan", "minum"}, lexra::SkinListDelegate::Kind::WordList,
                                 skin, background);
    window.show();
    // Waiting for exposure gives the list a real layout, so visualItemRect returns non-empty
    // rectangles.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Focus is given so that a focus rectangle, if the delegate drew one, would appear in the edge
    // checks below.
    list->setFocus();
    if (selected >= 0) list->setCurrentRow(selected);
    else list->clearSelection();
    const QImage shot = Grab(*list);
    std::array<RowLook, 3> looks;
    for (int row = 0; row < 3; ++row) {
      const QRect rect = list->visualItemRect(list->item(row));
      QVERIFY(!rect.isEmpty());
      looks[static_cast<size_t>(row)] = LookOfRow(shot, rect);
      const RowLook& look = looks[static_cast<size_t>(row)];
      // Only the current row is filled with SkinColor. Every other row must show the list's own
      // Base colour.
      const QString fill = row == selected ? HexOf(skin.CurrentSkin().colors.SkinColor) : Hex(background.rgb());
      QCOMPARE(look.fill, fill);
      // Text starts 4 to 6 pixels into the row. The two pixels of slack allow for the first
      // glyph's side bearing.
      QVERIFY2(look.firstInk >= 4 && look.firstInk <= 6, qPrintable(QString::number(look.firstInk)));
      // No focus rectangle: the row's left and top edges are plain fill.
      for (int y = rect.top(); y <= rect.bottom(); ++y) QCOMPARE(Hex(shot, rect.left(), y), fill);
      for (int x = rect.left(); x <= rect.right(); ++x) QCOMPARE(Hex(shot, x, rect.top()), fill);
    }
    // A selected row is bold: more ink than the same word unselected.
    if (selected == 0) QVERIFY(looks[0].ink > looks[1].ink);
    if (selected == 1) QVERIFY(looks[1].ink > looks[0].ink);
    // With nothing selected, both copies of the word are drawn alike, so their ink is equal.
    if (selected < 0) QCOMPARE(looks[0].ink, looks[1].ink);
    // Below the rows the list shows its own background.
    QCOMPARE(Hex(shot, 50, list->height() - 2), Hex(background.rgb()));
  }

  void WordList_Recoloured_RowsFollowTheListBackground() {
    // The list starts out white, and Base is changed after it is shown. Row fills must therefore
    // come from the palette at paint time, not from the colour at creation.
    FixedSkin skin(10);
    QWidget window;
    QListWidget* list = MakeList(window, {"one", "two"}, lexra::SkinListDelegate::Kind::WordList, skin,
                                 Qt::white);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, lexra::ToQColor(skin.CurrentSkin().colors.RelatedListBackground));
    list->setPalette(palette);
    const QImage shot = Grab(*list);
    const QRect rect = list->visualItemRect(list->item(1));
    QCOMPARE(LookOfRow(shot, rect).fill, HexOf(skin.CurrentSkin().colors.RelatedListBackground));
  }

  void PhraseList_Rows_AlternateFillWeightAndIndent_data() {
    QTest::addColumn<QList<int>>("selected");
    QTest::newRow("no selection") << QList<int>{};
    QTest::newRow("a meaning selected") << QList<int>{1};
    QTest::newRow("a phrase and a meaning selected") << QList<int>{2, 3};
  }
  void PhraseList_Rows_AlternateFillWeightAndIndent() {
    QFETCH(QList<int>, selected);
    FixedSkin skin(18);
    const lexra::SkinColors& colors = skin.CurrentSkin().colors;
    QWidget window;
    window.resize(160, 120);
    // Four identical words, so differences in ink across rows come only from the weight that
    // parity gives each row.
    QListWidget* list = MakeList(window, {"makan", "makan", "makan", "makan"},
                                 lexra::SkinListDelegate::Kind::PhraseList, skin,
                                 lexra::ToQColor(colors.PhraseListBackground));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Rows are selected directly, without moving the current item. This works because MakeList
    // gave this kind ExtendedSelection.
    for (int row : selected) list->item(row)->setSelected(true);
    const QImage shot = Grab(*list);
    std::array<RowLook, 4> looks;
    for (int row = 0; row < 4; ++row) {
      const QRect rect = list->visualItemRect(list->item(row));
      looks[static_cast<size_t>(row)] = LookOfRow(shot, rect);
      const RowLook& look = looks[static_cast<size_t>(row)];
      const bool phrase = row % 2 == 0;
      // Selected rows take ToolPanelBottom. Otherwise even rows (phrases) take PhraseRowColor and
      // odd rows (meanings) are white.
      const QString fill = selected.contains(row) ? HexOf(colors.ToolPanelBottom)
                                                  : (phrase ? HexOf(colors.PhraseRowColor) : QString("FFFFFF"));
      QCOMPARE(look.fill, fill);
      // Meanings are indented ten pixels further than phrases. The check again allows two pixels
      // of slack.
      const int indent = phrase ? 4 : 14;
      QVERIFY2(look.firstInk >= indent && look.firstInk <= indent + 2,
               qPrintable(QString("row %1 ink from %2").arg(row).arg(look.firstInk)));
    }
    // Weight follows the parity, not the selection.
    QCOMPARE(looks[0].ink, looks[2].ink);
    QCOMPARE(looks[1].ink, looks[3].ink);
    // Phrase rows carry more ink than meaning rows. With rows 2 and 3 selected, the equalities
    // above still hold, so selection does not change weight.
    QVERIFY(looks[0].ink > looks[1].ink);
  }

  // Any button on the title panel or its label drags the window; a press
  // on an image button does not.
  void AttachWindowDrag_PressAndMove_MovesTheWindow_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("handle");
    QTest::addColumn<bool>("moves");
    // Three buttons, each tried on three handles, give nine data rows.
    for (auto [name, button] : {std::pair{"left", Qt::LeftButton}, std::pair{"right", Qt::RightButton},
                                std::pair{"middle", Qt::MiddleButton}}) {
      QTest::addRow("%s button on the panel", name) << int(button) << "panel" << true;
      QTest::addRow("%s button on the label", name) << int(button) << "label" << true;
      QTest::addRow("%s button on an image", name) << int(button) << "image" << false;
    }
  }
  void AttachWindowDrag_PressAndMove_MovesTheWindow() {
    QFETCH(int, button);
    QFETCH(QString, handle);
    QFETCH(bool, moves);
    FixedSkin skin(0);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(100, 100, 200, 120);
    auto* panel = new lexra::SkinTitlePanel(skin, &window);
    panel->setGeometry(0, 0, 200, 29);
    auto* label = new lexra::ShadowLabel("Title", panel);
    label->setGeometry(60, 6, 50, 17);
    auto* image = new lexra::TitleImage(lexra::LoadTitleImageList(), 3, panel);
    image->move(170, 7);
    // Only the panel and the label get a drag. The image has none, which is why a press on it
    // leaves the window in place.
    lexra::AttachWindowDrag(*panel, window);
    lexra::AttachWindowDrag(*label, window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint start = window.pos();
    QWidget* target = handle == "panel" ? static_cast<QWidget*>(panel)
                      : handle == "label" ? static_cast<QWidget*>(label)
                                          : static_cast<QWidget*>(image);
    QSignalSpy panelPressed(panel, &lexra::SkinTitlePanel::mousePressed);
    const auto b = static_cast<Qt::MouseButton>(button);
    // Pressing at (5, 5) of the target keeps the press inside even the 16-pixel image.
    const QPoint at = target->mapToGlobal(QPoint(5, 5));
    SendMouse(*target, QEvent::MouseButtonPress, at, b, b, 1000);
    SendMouse(*target, QEvent::MouseMove, at + QPoint(10, 4), Qt::NoButton, b, 1010);
    // The window must end up moved by the total pointer travel from the press, (30, 20), not by
    // the last step alone.
    SendMouse(*target, QEvent::MouseMove, at + QPoint(30, 20), Qt::NoButton, b, 1020);
    SendMouse(*target, QEvent::MouseButtonRelease, at + QPoint(30, 20), b, Qt::NoButton, 1030);
    // QTRY_COMPARE keeps processing events until the position matches or it times out, because the
    // window system may apply the move later.
    QTRY_COMPARE(window.pos(), moves ? start + QPoint(30, 20) : start);
    // The label passes its press on, so the panel still reports it.
    QCOMPARE(panelPressed.count(), handle == "image" ? 0 : 1);
    // After the release the pointer no longer drags.
    const QPoint after = window.pos();
    // A move with no button held after the release must leave the position alone.
    SendMouse(*target, QEvent::MouseMove, at + QPoint(50, 50), Qt::NoButton, Qt::NoButton, 1040);
    QCOMPARE(window.pos(), after);
  }

  // A colour set to the value it already has changes nothing, so a paint
  // handler may set its own colours without painting itself again.
  void SetBackgroundColor_SameColourAgain_ChangesNothing() {
    QWidget panel;
    int paletteChanges = 0;
    // The filter only counts PaletteChange events and returns false, so the panel still receives
    // every event.
    struct Counter : QObject {
      int* count;
      explicit Counter(int* c) : count(c) {}
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::PaletteChange) ++*count;
        return false;
      }
    } counter(&paletteChanges);
    panel.installEventFilter(&counter);
    // The first call changes the palette once and turns on autoFillBackground, so the colour is
    // actually painted.
    lexra::SetBackgroundColor(panel, QColor(0xEDF3FB));
    QCOMPARE(paletteChanges, 1);
    QVERIFY(panel.autoFillBackground());
    QCOMPARE(panel.palette().color(panel.backgroundRole()), QColor(0xEDF3FB));
    // Setting the same background again must not send a second PaletteChange.
    lexra::SetBackgroundColor(panel, QColor(0xEDF3FB));
    QCOMPARE(paletteChanges, 1);
    lexra::SetBaseColor(panel, QColor(0xF6F9FD));
    lexra::SetBaseColor(panel, QColor(0xF6F9FD));
    // Two identical SetBaseColor calls add only one change, bringing the count to 2.
    QCOMPARE(paletteChanges, 2);
    QCOMPARE(panel.palette().color(QPalette::Base), QColor(0xF6F9FD));
    lexra::SetTextColor(panel, Qt::white);
    QCOMPARE(panel.palette().color(QPalette::WindowText), QColor(Qt::white));
    // SetTextColor must cover both WindowText and the Active Text role.
    QCOMPARE(panel.palette().color(QPalette::Active, QPalette::Text), QColor(Qt::white));
  }

  // An up button shows the panel's gradient through its background; a down
  // button is filled with its face colour inside a sunken edge.
  void TwoStateButton_Look_TransparentUpOpaqueDown_data() {
    QTest::addColumn<int>("skin");
    QTest::addColumn<bool>("down");
    for (int skin : {0, 10, 18}) {
      QTest::addRow("skin %d, up", skin) << skin << false;
      QTest::addRow("skin %d, down", skin) << skin << true;
    }
  }
  void TwoStateButton_Look_TransparentUpOpaqueDown() {
    QFETCH(int, skin);
    QFETCH(bool, down);
    // Colours come straight from DeriveSkinColors, with no widget state involved.
    const lexra::SkinColors colors = lexra::DeriveSkinColors(skin);
    lexra::GradientPanel panel(colors.ToolPanelTop, colors.ToolPanelBottom, nullptr);
    panel.resize(100, 28);
    auto* button = new QToolButton(&panel);
    button->setStyle(lexra::BitmapButtonStyle::Instance());
    button->setAutoRaise(true);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon(lexra::ResourcePath("BBCLIPBOARD_BITMAP")));
    button->setGeometry(10, 2, 22, 22);
    lexra::SetFaceColor(*button, lexra::ToQColor(colors.ClipboardButtonFace));
    button->setChecked(down);
    // The checked state is set first, and then SetTwoStateLook is applied with the same value.
    lexra::SetTwoStateLook(*button, down);
    const QImage shot = Grab(panel);
    // Inside the edge, above the glyph (rows 2 and 3 of the button).
    for (int y : {2 + 2, 2 + 3}) {
      // Columns 12, 21 and 29 are button offsets 2, 11 and 19: near the left side, the middle and
      // the right side, inside the edge.
      for (int x : {10 + 2, 10 + 11, 10 + 19}) {
        const QString expected =
            down ? HexOf(colors.ClipboardButtonFace) : HexOf(lexra::GradientRow(colors.ToolPanelTop, colors.ToolPanelBottom, y, 28));
        QCOMPARE(Hex(shot, x, y), expected);
      }
    }
    // The sunken edge: dark along the top and left, light along the bottom
    // and right; nothing when up.
    const QString top = Hex(shot, 10 + 11, 2);
    // Button row 21 is its last row (22 rows high), at panel row 23.
    const QString bottom = Hex(shot, 10 + 11, 2 + 21);
    if (down) {
      // When down, the top edge uses the button palette's Dark role and the bottom uses Light.
      QCOMPARE(top, Hex(button->palette().color(QPalette::Dark).rgb()));
      QCOMPARE(bottom, Hex(button->palette().color(QPalette::Light).rgb()));
    } else {
      // When up, the edge rows show the panel gradient at panel rows 2 and 23.
      QCOMPARE(top, HexOf(lexra::GradientRow(colors.ToolPanelTop, colors.ToolPanelBottom, 2, 28)));
      QCOMPARE(bottom, HexOf(lexra::GradientRow(colors.ToolPanelTop, colors.ToolPanelBottom, 23, 28)));
    }
  }

  void TitleImage_Buttons_ReportPressAndWhereReleased() {
    QWidget window;
    // The window is never shown. Events are sent directly, so the image needs no exposure.
    auto* image = new lexra::TitleImage(lexra::LoadTitleImageList(), 3, &window);
    QSignalSpy pressed(image, &lexra::TitleImage::buttonPressed);
    QSignalSpy released(image, &lexra::TitleImage::buttonReleased);
    const QPoint inside = image->mapToGlobal(QPoint(4, 4));
    // x = 40 lies beyond a single 16-pixel cell, so this point is outside the image.
    const QPoint outside = image->mapToGlobal(QPoint(40, 4));
    SendMouse(*image, QEvent::MouseButtonPress, inside, Qt::RightButton, Qt::RightButton, 1);
    SendMouse(*image, QEvent::MouseButtonRelease, inside, Qt::RightButton, Qt::NoButton, 2);
    SendMouse(*image, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton, 3);
    // The left button is released outside. It is still delivered to the image because the event is
    // sent to it directly.
    SendMouse(*image, QEvent::MouseButtonRelease, outside, Qt::LeftButton, Qt::NoButton, 4);
    QCOMPARE(pressed.count(), 2);
    QCOMPARE(released.count(), 2);
    QCOMPARE(released.at(0).at(0).toBool(), true);
    // The release argument is true for the release inside and false for the one outside. Both
    // buttons produce signals.
    QCOMPARE(released.at(1).at(0).toBool(), false);
  }
};

// QTEST_MAIN creates the application and runs every slot. The .moc include is needed because a
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(SkinWidgetsTest)
#include "skin_widgets_test.moc"
