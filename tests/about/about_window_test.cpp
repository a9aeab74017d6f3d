// The about window F3 on Qt's offscreen platform, through objectNames, a
// fake main window and a desktop that records what it is asked to open.
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <memory>

#include "about/about_window.h"
#include "data/dictionary_set.h"
#include "skin/qt/desktop.h"
#include "skin/qt/gradient_panel.h"
#include "skin/qt/skin_state.h"
#include "skin/qt/title_widgets.h"
#include "tools/pack/packed_writer.h"

using namespace lexra;
namespace fs = std::filesystem;

namespace {

// Acts both as the about window's host and as its skin source, and returns itself as the skin.
// Tests fill sets and skin before opening the window.
class FakeMainWindow final : public AboutHost, public SkinSource {
 public:
  explicit FakeMainWindow(fs::path dir) : dir_(std::move(dir)) {}
  const DictionarySets& Dictionaries() const override { return sets; }
  fs::path DataDirectory() const override { return dir_; }
  const SkinSource& Skin() const override { return *this; }
  const SkinState& CurrentSkin() const override { return skin; }

  DictionarySets sets;
  SkinState skin = LoadSkinState(0);

 private:
  fs::path dir_;
};

// Answers no box and opens nothing; remembers the addresses.
class FakeDesktop final : public Desktop {
 public:
  // Counts each message and answers with no button.
  QMessageBox::StandardButton ShowMessage(QWidget*, const QString&, const QString&, QMessageBox::Icon,
                                          QMessageBox::StandardButtons) override {
    ++messages;
    return QMessageBox::NoButton;
  }
  // Records each address and reports success without opening anything.
  bool OpenUrl(const QUrl& url) override {
    opened << url;
    return true;
  }
  QList<QUrl> opened;
  int messages = 0;
};

// A missing control stops the whole test run with its name.
template <typename T>
T* Find(QWidget* window, const char* name) {
  T* child = window->findChild<T*>(QLatin1String(name));
  if (child == nullptr) qFatal("no control named %s", name);
  return child;
}

// A set of `count` entries "w0".."wN" with meanings "m0".."mN".
void Publish(DictionarySet& set, int count) {
  // A count of 0 publishes an empty set.
  std::vector<std::string> words;
  std::vector<std::string> meanings;
  for (int i = 0; i < count; ++i) {
    words.push_back("w" + std::to_string(i));
    meanings.push_back("m" + std::to_string(i));
  }
  set.Publish(TextLines::FromLines(words), TextLines::FromLines(meanings));
}

// A packed file of one entry, with `date` in its trailer.
void WritePacked(const fs::path& path, double date) {
  std::ofstream(path, std::ios::binary) << pack::BuildPackedFile("a\r\n", "b\r\n", date, 1);
}

// One entry for each dictionary file, in the order English-Indonesian, Indonesian-English, Phrase.
QStringList StatisticsLines(QWidget* window) {
  return Find<QLabel>(window, "StatisticsLabel")->text().split(QLatin1Char('\n'));
}

}  // namespace

class AboutWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  fs::path Dir() const { return fs::path(dir_->path().toStdString()); }

  // The window is shown and waited on until exposed, so geometry, grabs and mouse events work on
  // the offscreen platform. A window that is not exposed only gives a warning.
  std::unique_ptr<AboutWindow> Open(FakeMainWindow& host, FakeDesktop& desktop) {
    auto window = std::make_unique<AboutWindow>(host, desktop, nullptr);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) qWarning("window not exposed");
    return window;
  }

 private slots:
  // Each test gets a new temporary directory, so packed files written by one test never reach
  // another.
  void init() { dir_ = std::make_unique<QTemporaryDir>(); }
  void cleanup() { dir_.reset(); }

  void Build_NamesEveryControlAndCaption() {
    FakeMainWindow host(Dir());
    FakeDesktop desktop;
    auto window = Open(host, desktop);
    QCOMPARE(window->objectName(), QStringLiteral("F3"));
    QVERIFY(window->isModal());
    QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(window->size(), QSize(315, 225));
    for (const char* name : {"AboutTitlePanel", "AboutTitleLabel", "AboutCloseImage", "AboutBody", "VersionLabel",
                             "MakerLabel", "DescriptionLabel", "StatisticsLabel", "CreditsLink", "IconFrame",
                             "IconBackdrop", "IconPanel"}) {
      QVERIFY2(window->findChild<QWidget*>(QLatin1String(name)) != nullptr, name);
    }
    QCOMPARE(Find<ShadowLabel>(window.get(), "AboutTitleLabel")->text(), QStringLiteral("About Lexra"));
    // The body leaves 3 pixels on the left, right and bottom: 3 + 309 + 3 = 315 and 32 + 190 + 3 =
    // 225.
    QCOMPARE(Find<QWidget>(window.get(), "AboutBody")->geometry(), QRect(3, 32, 309, 190));
    const QString maker = Find<QLabel>(window.get(), "MakerLabel")->text();
    QCOMPARE(maker.count(QLatin1Char('\n')), 1);  // the maker's line, then the credits line
    QVERIFY(maker.section(QLatin1Char('\n'), 0, 0).contains(QStringLiteral("Quorvane")));
    const QString credits = maker.section(QLatin1Char('\n'), 1, 1);
    for (const char* part : {"FreeDict", "eng-ind", "fin/pol/ell", "CC BY-SA 3.0"}) {
      QVERIFY2(credits.contains(QLatin1String(part)), part);
    }
    QVERIFY(maker.section(QLatin1Char('\n'), 0, 0).contains(QStringLiteral("Wiktionary contributors")));
    // The tooltip names every dictionary the data comes from.
    const QString detail = Find<QLabel>(window.get(), "MakerLabel")->toolTip();
    for (const char* part : {"eng-ind", "eng-fin", "fin-eng", "pol-eng", "ell-eng", "fin-ind", "pol-ind",
                             "ell-ind", "Wiktionary", "contributors", "CC BY-SA 3.0"}) {
      QVERIFY2(detail.contains(QLatin1String(part)), part);
    }
    QCOMPARE(Find<QLabel>(window.get(), "DescriptionLabel")->text(),
             QStringLiteral("English - Indonesian and Indonesian - English Dictionary. Simple and Fast Dictionary ++. "));
    QCOMPARE(Find<QLabel>(window.get(), "CreditsLink")->text(), QStringLiteral("https://freedict.org/"));
    // The maker label's two lines fit its 232 pixels without wrapping.
    const QLabel* makerLabel = Find<QLabel>(window.get(), "MakerLabel");
    for (const QString& line : maker.split(QLatin1Char('\n'))) {
      // Measured in the label's own font, so a change of font or text that would wrap fails here.
      QVERIFY2(makerLabel->fontMetrics().horizontalAdvance(line) <= 232, qPrintable(line));
    }
  }

  void Statistics_Counts_GroupedByThousands_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("shown");
    QTest::newRow("0") << 0 << "0";
    QTest::newRow("999") << 999 << "999";
    QTest::newRow("1,000") << 1000 << "1,000";
    QTest::newRow("1,234,567") << 1234567 << "1,234,567";
  }
  void Statistics_Counts_GroupedByThousands() {
    QFETCH(int, count);
    QFETCH(QString, shown);
    FakeMainWindow host(Dir());
    Publish(host.sets.IndonesianSet, count);
    FakeDesktop desktop;
    auto window = Open(host, desktop);
    QCOMPARE(StatisticsLines(window.get()).value(1), QStringLiteral("Indonesian-English : %1 [no date]").arg(shown));
  }

  void Statistics_TrailerDates_OctAndTheYearOrThePlaceholder() {
    WritePacked(Dir() / "DataEn.dat", pack::DayCount(2005, 3, 15));
    // A day count below 1 has no date.
    WritePacked(Dir() / "DataId.dat", 0.5);  // a day count below 1
    // "DataPr.dat" is missing.
    FakeMainWindow host(Dir());
    Publish(host.sets.EnglishSet, 28000);
    FakeDesktop desktop;
    auto window = Open(host, desktop);
    QCOMPARE(StatisticsLines(window.get()), (QStringList{"English-Indonesian : 28,000 [Oct. 2005]",
                                                          "Indonesian-English : 0 [no date]",
                                                          "Phrase : 0 [no date]"}));
  }

  void Open_DuringLoadingThenAfter_ShowsPublishedCounts() {
    FakeMainWindow host(Dir());
    FakeDesktop desktop;
    // Only English is published when the first window opens.
    Publish(host.sets.EnglishSet, 1500);  // the loader has finished English only
    {
      auto window = Open(host, desktop);
      const QStringList lines = StatisticsLines(window.get());
      QVERIFY(lines.value(0).startsWith(QStringLiteral("English-Indonesian : 1,500 ")));
      QVERIFY(lines.value(1).startsWith(QStringLiteral("Indonesian-English : 0 ")));
      QVERIFY(lines.value(2).startsWith(QStringLiteral("Phrase : 0 ")));
      // The open window does not follow the loader.
      Publish(host.sets.IndonesianSet, 2000);
      // The counts are taken when the window is built.
      QVERIFY(StatisticsLines(window.get()).value(1).startsWith(QStringLiteral("Indonesian-English : 0 ")));
    }
    // The first window has been destroyed. A new one reads the sets as they are now.
    Publish(host.sets.PhraseSet, 3);
    auto window = Open(host, desktop);
    const QStringList lines = StatisticsLines(window.get());
    QVERIFY(lines.value(1).startsWith(QStringLiteral("Indonesian-English : 2,000 ")));
    QVERIFY(lines.value(2).startsWith(QStringLiteral("Phrase : 3 ")));
  }

  void CloseImage_PressMoveOffBackRelease_ShowsStatesAndCloses() {
    FakeMainWindow host(Dir());
    FakeDesktop desktop;
    auto window = Open(host, desktop);
    auto* image = Find<TitleImage>(window.get(), "AboutCloseImage");
    const struct {
      const char* step;
      int image;
      bool open;
    } expected[] = {{"rest", 3, true},    {"hover", 4, true},   {"press", 5, true},
                    {"move off", 3, true}, {"move back", 5, true}, {"release", 3, false}};
    const auto check = [&](int i) {
      QVERIFY2(image->imageIndex() == expected[i].image, expected[i].step);
      QVERIFY2(window->isVisible() == expected[i].open, expected[i].step);
    };
    check(0);
    QTest::mouseMove(image, QPoint(8, 8));
    check(1);
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(8, 8));
    check(2);
    // y = 40 is outside the close image.
    QTest::mouseMove(image, QPoint(8, 40));
    check(3);
    QTest::mouseMove(image, QPoint(9, 9));
    check(4);
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(9, 9));
    check(5);
  }

  void CloseImage_RightButtonReleasedOff_StaysOpen() {
    FakeMainWindow host(Dir());
    FakeDesktop desktop;
    auto window = Open(host, desktop);
    auto* image = Find<TitleImage>(window.get(), "AboutCloseImage");
    // A right-button press shows the pressed image. Releasing it away from the image leaves the
    // window open and the image at rest.
    QTest::mousePress(image, Qt::RightButton, {}, QPoint(8, 8));
    QCOMPARE(image->imageIndex(), 5);
    QTest::mouseMove(image, QPoint(-20, 8));
    QTest::mouseRelease(image, Qt::RightButton, {}, QPoint(-20, 8));
    QVERIFY(window->isVisible());
    QCOMPARE(image->imageIndex(), 3);
  }

  void CreditsLink_HoverLeaveClick_ColoursAndOpensItsCaption() {
    FakeMainWindow host(Dir());
    FakeDesktop desktop;
    auto window = Open(host, desktop);
    auto* link = Find<QLabel>(window.get(), "CreditsLink");
    const auto look = [link] {
      return std::make_tuple(link->palette().color(QPalette::WindowText).name(), link->font().bold(),
                             link->font().underline());
    };
    // At rest the link is black and bold. Under the mouse it turns blue and underlined.
    QCOMPARE(look(), std::make_tuple(QStringLiteral("#000000"), true, false));
    QTest::mouseMove(link, QPoint(5, 5));
    QCOMPARE(look(), std::make_tuple(QStringLiteral("#0000ff"), true, true));
    QTest::mouseMove(window.get(), QPoint(5, 100));  // leaves the link
    // Waits, since the leave event may be delivered later than the move.
    QTRY_COMPARE(look(), std::make_tuple(QStringLiteral("#000000"), true, false));
    QVERIFY(desktop.opened.isEmpty());
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
    // The click goes only to the desktop's OpenUrl, with no message box.
    QCOMPARE(desktop.opened, QList<QUrl>{QUrl(QStringLiteral("https://freedict.org/"))});
    QCOMPARE(desktop.messages, 0);
  }

  void Show_SkinColours_FrameBodyAndReversedBackdrop() {
    FakeMainWindow host(Dir());
    host.skin = LoadSkinState(1);
    FakeDesktop desktop;
    auto window = Open(host, desktop);
    auto* body = Find<GradientPanel>(window.get(), "AboutBody");
    auto* backdrop = Find<GradientPanel>(window.get(), "IconBackdrop");
    QCOMPARE(body->topColor(), kWhite);
    QCOMPARE(body->bottomColor(), host.skin.colors.SkinColor);
    // The backdrop's colours are set while the window paints, so the grab forces a paint first.
    window->grab();  // a window paint turns the body's gradient upside down on the backdrop
    QCOMPARE(backdrop->topColor(), host.skin.colors.SkinColor);
    QCOMPARE(backdrop->bottomColor(), kWhite);
    // The frame shows EdgeColor one pixel wide around the backdrop.
    auto* frame = Find<QWidget>(window.get(), "IconFrame");
    const QImage image = frame->grab().toImage();
    // At row 50, columns 0 and 56 show the edge colour.
    QCOMPARE(image.pixelColor(0, 50), ToQColor(host.skin.colors.EdgeColor));
    QCOMPARE(image.pixelColor(56, 50), ToQColor(host.skin.colors.EdgeColor));
    // Row 1 is just inside the one-pixel frame, so it is the backdrop's top row.
    QCOMPARE(image.pixelColor(20, 1), ToQColor(host.skin.colors.SkinColor));  // the backdrop's top row
  }

  void ShowAboutWindow_OpensModalAndFreesIt() {
    FakeMainWindow host(Dir());
    FakeDesktop desktop;
    int opened = 0;
    // ShowAboutWindow runs a modal loop until the window closes. The check is queued to run inside
    // that loop, and it clicks the close image to end it.
    QTimer::singleShot(0, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      QVERIFY(modal != nullptr);
      QCOMPARE(modal->objectName(), QStringLiteral("F3"));
      ++opened;
      auto* image = Find<TitleImage>(modal, "AboutCloseImage");
      QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(8, 8));
    });
    ShowAboutWindow(host, desktop, nullptr);
    // One run shows that the queued check ran while the window was modal.
    QCOMPARE(opened, 1);
    // No top-level widget named F3 remains, so the window was freed after closing.
    for (const QWidget* top : QApplication::topLevelWidgets()) QVERIFY(top->objectName() != QStringLiteral("F3"));
  }
};

// Builds the application and runs each private slot as a test. The include of the moc output is
// needed for a Q_OBJECT class defined in a .cpp file.
QTEST_MAIN(AboutWindowTest)
#include "about_window_test.moc"
