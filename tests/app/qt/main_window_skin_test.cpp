// F1 in its skin: the colours ApplySkin gives every control, at set-up from
// the stored "Skin" and when a skin is chosen later, checked on the
// controls' palettes and on pixels of the grabbed window; the title band,
// the frame, the skinned list rows and the two-state buttons' looks.
#include <QLabel>
#include <QListWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "skin/qt/gradient_panel.h"
#include "skin/qt/skin_state.h"
#include "skin/skin_colors.h"
#include "support/fake_desktop.h"

namespace fs = std::filesystem;
using lexra::Color;
using lexra::MainWindow;
using lexra::SkinColors;
using lexra::testing::FakeDesktop;

namespace {

QString HexOf(Color c) { return QString::asprintf("%06X", lexra::RgbHexOf(c)); }
QString HexOf(const QColor& c) { return QString::asprintf("%02X%02X%02X", c.red(), c.green(), c.blue()); }
QString HexAt(const QImage& image, QPoint p) { return HexOf(QColor::fromRgb(image.pixel(p))); }

// Which palette colour of which control holds which skin colour.
struct PaletteCheck {
  const char* control;
  QPalette::ColorRole role;
  Color SkinColors::*color;
};
const PaletteCheck kPaletteChecks[] = {
    {"F1", QPalette::Window, &SkinColors::WindowBackground},
    {"WordList", QPalette::Base, &SkinColors::WordListBackground},
    {"TranslationView", QPalette::Base, &SkinColors::TranslationViewBackground},
    {"RelatedList", QPalette::Base, &SkinColors::RelatedListBackground},
    {"RelatedView", QPalette::Base, &SkinColors::RelatedViewBackground},
    {"PhraseList", QPalette::Base, &SkinColors::PhraseListBackground},
    {"StatusLabel", QPalette::WindowText, &SkinColors::StatusLabelText},
    {"StatusLabel", QPalette::Window, &SkinColors::StatusLabelBackground},
    {"EditPanel", QPalette::Window, &SkinColors::EditPanelBackground},
    {"WordsPanel", QPalette::Window, &SkinColors::WordsPanelBackground},
    {"RelatedPanel", QPalette::Window, &SkinColors::RelatedPanelBackground},
    {"PhrasePanel", QPalette::Window, &SkinColors::PhrasePanelBackground},
    {"ClipboardButton", QPalette::Button, &SkinColors::ClipboardButtonFace},
    {"ContainButton", QPalette::Button, &SkinColors::ContainButtonFace},
    {"PhraseButton", QPalette::Button, &SkinColors::PhraseButtonFace},
};

}  // namespace

class MainWindowSkinTest : public QObject {
  Q_OBJECT

 private:
  fs::path dir_;
  FakeDesktop desktop_;
  std::unique_ptr<MainWindow> window_;

  template <typename T = QWidget>
  T* Find(const char* name) {
    if (window_->objectName() == QLatin1String(name)) return qobject_cast<T*>(window_.get());
    return lexra::testing::Find<T>(window_.get(), name);
  }

  // Starts the window with the panes shown, the clipboard button down and
  // the given "Skin" stored.
  void Open(const std::string& skin) {
    std::ofstream(dir_ / "Lexra.ini", std::ios::binary)
        << "[General]\r\nSkin=" << skin << "\r\nShowContain=1\r\nShowPhrase=1\r\nUseClipboard=1\r\n";
    window_ = std::make_unique<MainWindow>(desktop_, MainWindow::Options{dir_, nullptr});
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QTRY_VERIFY(window_->LoadingEnded());
  }

  // Every recoloured control against the colours derived for `expected`.
  void CheckControlColours(int expected) {
    const SkinColors colors = lexra::DeriveSkinColors(expected);
    for (const PaletteCheck& check : kPaletteChecks) {
      const QColor actual = Find(check.control)->palette().color(check.role);
      QVERIFY2(HexOf(actual) == HexOf(colors.*check.color),
               qPrintable(QString("%1 role %2: %3, expected %4")
                              .arg(check.control).arg(int(check.role)).arg(HexOf(actual), HexOf(colors.*check.color))));
    }
    auto* tool = Find<lexra::GradientPanel>("ToolPanel");
    auto* language = Find<lexra::GradientPanel>("LanguagePanel");
    QCOMPARE(HexOf(tool->topColor()), HexOf(colors.ToolPanelTop));
    QCOMPARE(HexOf(tool->bottomColor()), HexOf(colors.ToolPanelBottom));
    QCOMPARE(HexOf(language->topColor()), HexOf(colors.LanguagePanelTop));
    QCOMPARE(HexOf(language->bottomColor()), HexOf(colors.LanguagePanelBottom));
    const lexra::SkinState& skin = window_->CurrentSkin();
    QCOMPARE(HexOf(skin.colors.PhraseRowColor), HexOf(colors.PhraseRowColor));
    QCOMPARE(HexOf(skin.colors.EdgeColor), HexOf(colors.EdgeColor));
    QCOMPARE(HexOf(skin.colors.FrameColor), HexOf(colors.FrameColor));
    QCOMPARE(HexOf(skin.colors.SkinColor), HexOf(colors.SkinColor));
  }

  // The pixel of the grabbed window at `local` of `control`, after making
  // sure that nothing else lies on top of it there.
  QString PixelOf(const QImage& shot, const char* control, QPoint local) {
    QWidget* widget = Find(control);
    const QPoint at = widget->mapTo(window_.get(), local);
    QWidget* top = window_->childAt(at);
    if (widget != window_.get() && top != widget && !widget->isAncestorOf(top)) {
      qWarning("%s at (%d, %d) lies under %s", control, local.x(), local.y(),
               top != nullptr ? qPrintable(top->objectName()) : "nothing");
      return QStringLiteral("covered");
    }
    return HexAt(shot, at);
  }

  // What the grabbed window shows of the skin.
  void CheckPixels(int expected) {
    const SkinColors c = lexra::DeriveSkinColors(expected);
    const QImage shot = window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int w = window_->width();
    const int h = window_->height();
    const int languageHeight = Find("LanguagePanel")->height();
    const int toolHeight = Find("ToolPanel")->height();
    const auto gradient = [](Color top, Color bottom, int row, int height) {
      return HexOf(lexra::GradientRow(top, bottom, row, height));
    };
    struct Sample {
      const char* control;
      QPoint local;
      QString expected;
    };
    const Sample samples[] = {
        // The frame: EdgeColor outside, FrameColor, EdgeColor inside.
        {"F1", {0, h - 1}, HexOf(c.EdgeColor)},
        {"F1", {1, h - 2}, HexOf(c.FrameColor)},
        {"F1", {2, h - 3}, HexOf(c.EdgeColor)},
        {"F1", {w - 2, 200}, HexOf(c.FrameColor)},
        // The title band: outline, strip, bottom corners.
        {"TitlePanel", {5, 0}, HexOf(c.EdgeColor)},
        {"TitlePanel", {2, 28}, HexOf(c.FrameColor)},
        {"TitlePanel", {200, 28}, HexOf(c.EdgeColor)},
        {"TitlePanel", {100, 6}, HexOf(lexra::ColorFromRgbHex(window_->CurrentSkin().strip.pixel(0, 6) & 0xFFFFFF))},
        // The window's own background between the frame and the panes.
        {"F1", {4, 150}, HexOf(c.WindowBackground)},
        // The gradient panels, row by row.
        {"LanguagePanel", {4, 20}, gradient(c.LanguagePanelTop, c.LanguagePanelBottom, 20, languageHeight)},
        {"ToolPanel", {130, 10}, gradient(c.ToolPanelTop, c.ToolPanelBottom, 10, toolHeight)},
        {"ToolPanel", {130, toolHeight - 1}, gradient(c.ToolPanelTop, c.ToolPanelBottom, toolHeight - 1, toolHeight)},
        // The one-pixel margins of the panels around their children.
        {"WordsPanel", {0, 50}, HexOf(c.WordsPanelBackground)},
        {"RelatedPanel", {0, 50}, HexOf(c.RelatedPanelBackground)},
        {"PhrasePanel", {0, 50}, HexOf(c.PhrasePanelBackground)},
        {"EditPanel", {0, 11}, HexOf(c.EditPanelBackground)},
        // The lists and views (empty, so their background shows).
        {"WordList", {50, 50}, HexOf(c.WordListBackground)},
        {"TranslationView", {100, 50}, HexOf(c.TranslationViewBackground)},
        {"RelatedList", {50, 50}, HexOf(c.RelatedListBackground)},
        {"RelatedView", {100, 50}, HexOf(c.RelatedViewBackground)},
        {"PhraseList", {100, 50}, HexOf(c.PhraseListBackground)},
        // The status line inside its sunken edge, right of the text.
        {"StatusLabel", {330, 10}, HexOf(c.StatusLabelBackground)},
        // The clipboard button is down: its face colour fills it.
        {"ClipboardButton", {11, 2}, HexOf(c.ClipboardButtonFace)},
    };
    for (const Sample& s : samples) {
      const QString actual = PixelOf(shot, s.control, s.local);
      QVERIFY2(actual == s.expected, qPrintable(QString("%1 at (%2, %3): %4, expected %5")
                                                    .arg(s.control).arg(s.local.x()).arg(s.local.y())
                                                    .arg(actual, s.expected)));
    }
  }

 private slots:
  void init() {
    dir_ = fs::temp_directory_path() /
           ("lexra_main_window_skin_test_" + std::to_string(QCoreApplication::applicationPid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void cleanup() {
    window_.reset();
    fs::remove_all(dir_);
  }

  void ApplySkin_Index_RecoloursEveryControl_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("expected");  // the skin whose colours show
    QTest::newRow("Blue Aqua") << 0 << 0;
    QTest::newRow("Corona") << 1 << 1;
    QTest::newRow("Blue Xp") << 10 << 10;
    QTest::newRow("Vista Light Green") << 18 << 18;
    QTest::newRow("20 falls back to zBlueX") << 20 << 14;
    QTest::newRow("255 falls back to zBlueX") << 255 << 14;
    QTest::newRow("-1 falls back to zBlueX") << -1 << 14;
  }
  void ApplySkin_Index_RecoloursEveryControl() {
    QFETCH(int, index);
    QFETCH(int, expected);
    Open("3");  // a skin none of the rows expects
    window_->ApplySkin(index);
    CheckControlColours(expected);
    CheckPixels(expected);
    // ApplySkin neither stores the index nor writes the settings.
    QCOMPARE(int(window_->CurrentSettings().Skin), 3);
  }

  void SetUp_StoredSkin_IsApplied_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("18") << "18" << 18;
    QTest::newRow("out of range") << "200" << 14;
  }
  void SetUp_StoredSkin_IsApplied() {
    QFETCH(QString, stored);
    QFETCH(int, expected);
    Open(stored.toStdString());
    CheckControlColours(expected);
    CheckPixels(expected);
  }

  // The literal colours of skin 0 once more, as the window shows them.
  void SetUp_BlueAqua_KnownColours() {
    Open("0");
    QCOMPARE(HexOf(Find("F1")->palette().color(QPalette::Window)), QString("EDF3FB"));
    QCOMPARE(HexOf(Find("WordList")->palette().color(QPalette::Base)), QString("F6F9FD"));
    QCOMPARE(HexOf(Find("RelatedList")->palette().color(QPalette::Base)), QString("EDF3FB"));
    QCOMPARE(HexOf(window_->CurrentSkin().colors.PhraseRowColor), QString("E4EDF9"));
    QCOMPARE(HexOf(Find("ClipboardButton")->palette().color(QPalette::Button)), QString("BFD4F1"));
    QCOMPARE(HexOf(Find("EditPanel")->palette().color(QPalette::Window)), QString("B6CEEF"));
    QCOMPARE(HexOf(Find("RelatedPanel")->palette().color(QPalette::Window)), QString("A9C5EC"));
  }

  // The lists' rows are drawn by the skin: the selected word on SkinColor,
  // the others on the list's background; phrases on PhraseRowColor and
  // their meanings on white.
  void Lists_Rows_DrawnInTheSkin() {
    Open("0");
    window_->ApplySkin(10);
    const SkinColors c = lexra::DeriveSkinColors(10);
    auto* words = Find<QListWidget>("WordList");
    words->addItems({"one", "two", "three"});
    words->setCurrentRow(1);
    auto* phrases = Find<QListWidget>("PhraseList");
    phrases->addItems({"rumah sakit", "hospital", "rumah makan", "restaurant"});
    phrases->item(3)->setSelected(true);
    const QImage shot = window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    auto rowFill = [&](QListWidget* list, int row) {
      const QRect r = list->visualItemRect(list->item(row));
      return PixelOf(shot, list->objectName().toLatin1().constData(),
                     list->viewport()->mapTo(list, QPoint(r.right() - 2, r.top() + 1)));
    };
    QCOMPARE(rowFill(words, 0), HexOf(c.WordListBackground));
    QCOMPARE(rowFill(words, 1), HexOf(c.SkinColor));
    QCOMPARE(rowFill(words, 2), HexOf(c.WordListBackground));
    QCOMPARE(rowFill(phrases, 0), HexOf(c.PhraseRowColor));
    QCOMPARE(rowFill(phrases, 1), QString("FFFFFF"));
    QCOMPARE(rowFill(phrases, 2), HexOf(c.PhraseRowColor));
    QCOMPARE(rowFill(phrases, 3), HexOf(c.ToolPanelBottom));
  }

  // A two-state button shows the panel's gradient through it when up and
  // its face colour when down; its caption colour follows each change.
  void TwoStateButtons_Click_LookFollowsTheState_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("ClipboardButton") << "ClipboardButton";
    QTest::newRow("ContainButton") << "ContainButton";
    QTest::newRow("PhraseButton") << "PhraseButton";
  }
  void TwoStateButtons_Click_LookFollowsTheState() {
    QFETCH(QString, button);
    Open("18");
    const SkinColors c = lexra::DeriveSkinColors(18);
    auto* b = Find<QToolButton>(button.toLatin1().constData());
    QVERIFY(b->isChecked());
    auto pixel = [&] {
      const QImage shot = window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
      return PixelOf(shot, button.toLatin1().constData(), QPoint(11, 2));
    };
    QCOMPARE(pixel(), HexOf(c.ClipboardButtonFace));
    QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(!b->isChecked());
    QCOMPARE(HexOf(b->palette().color(QPalette::ButtonText)), QString("000000"));
    // Move the pointer away so no hover edge is drawn.
    QTest::mouseMove(window_.get(), QPoint(100, 300));
    const QPoint inPanel = b->mapTo(Find("ToolPanel"), QPoint(11, 2));
    QTRY_COMPARE(pixel(), HexOf(lexra::GradientRow(c.ToolPanelTop, c.ToolPanelBottom, inPanel.y(), Find("ToolPanel")->height())));
    QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(b->isChecked());
    QCOMPARE(HexOf(b->palette().color(QPalette::ButtonText)), QString("000080"));
    QCOMPARE(pixel(), HexOf(c.ClipboardButtonFace));
  }
};

QTEST_MAIN(MainWindowSkinTest)
#include "main_window_skin_test.moc"
