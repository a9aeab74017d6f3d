// F1 on the offscreen platform: controls found by their names, the lookup
// wired to them, the layouts, the two-state buttons and their INI keys, the
// title images, the clipboard watcher, the start-up statuses and closing
// while the loader runs.
#include "app/main_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "lookup/hunspell_stems.h"
#include "lookup/word_lookup.h"
#include "skin/qt/title_widgets.h"
#include "support/fake_desktop.h"
#include "support/ini_value.h"
#include "tools/pack/packed_writer.h"
#include "tools/pack/synthetic.h"

namespace fs = std::filesystem;
using lexra::MainWindow;
using lexra::testing::FakeDesktop;
using lexra::testing::IniValue;

namespace {

// Clipboard reader whose answers the tests set directly through its public fields; init assigns a
// fresh object so each test starts with empty text and HasText true.
class FakeClipboard final : public lexra::ClipboardReader {
 public:
  std::string Text() override { return text; }
  bool HasText() override { return hasText; }
  std::string text;
  bool hasText = true;
};

// Ends every line with CR LF, the last one included, so {"a", "b"} gives "a\r\nb\r\n" and an empty
// vector gives an empty string.
std::string JoinCr(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// Words and meanings pair up by position, so both vectors need the same length; the day count is
// fixed so that every built file is the same for the same input, and level defaults to 10 while
// LargeFile passes 1.
void WritePacked(const fs::path& path, const std::vector<std::string>& words,
                 const std::vector<std::string>& meanings, int level = 10) {
  QVERIFY(lexra::pack::WriteBinaryFile(
      path, lexra::pack::BuildPackedFile(JoinCr(words), JoinCr(meanings), lexra::pack::DayCount(2024, 1, 1),
                                         level)));
}

}  // namespace

// Every slot shares this one object: init makes a fresh per-process directory and clears the
// fakes, and cleanup destroys the window before deleting that directory.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // Holds the data files and Lexra.ini that the window reads; it goes to MainWindow through
  // Options.
  fs::path dir_;
  // Records the messages and the URLs the window asks the desktop to show; init clears both
  // because the member lives across every slot.
  FakeDesktop desktop_;
  // Passed to the window by pointer, so it must outlive window_; being declared first, it is
  // destroyed after window_.
  FakeClipboard clipboard_;
  // Built by Open or by a test directly, and reset in cleanup or before a test reopens the window
  // with another Lexra.ini.
  std::unique_ptr<MainWindow> window_;

  // Searches the window's children only; a null result makes the next dereference crash the test
  // rather than fail it.
  template <typename T>
  T* Find(const char* name) {
    return lexra::testing::Find<T>(window_.get(), name);
  }
  // Statuses begin with a space, as in " OK" and " English word", so the expected strings keep it.
  QString Status() { return Find<QLabel>("StatusLabel")->text(); }
  // QWidget::geometry is relative to the parent, so inner controls such as WordListPanel are
  // checked against their pane, not the window.
  QRect Geometry(const char* name) { return Find<QWidget>(name)->geometry(); }

  // A packed file of 1,000,000 made-up entries, built once per run.
  const std::string& LargeFile() {
    // A function-local static, so the million-entry build runs once per process and both
    // startup_largeSet and close_whileLoading reuse it.
    static const std::string file = [] {
      // Large enough that loading is still running when the window first shows or closes.
      const auto dict = lexra::pack::MakeSyntheticDictionary(1000000);
      return lexra::pack::BuildPackedFile(JoinCr(dict.headwords), JoinCr(dict.meanings),
                                          lexra::pack::DayCount(2024, 1, 1), 1);
    }();
    return file;
  }

  // Gives "walked" → "walk" with the related "walker" and "walking stick", "rumah" with the phrase
  // "rumah sakit", and "aple" one edit from both "apel" and "apple".
  void WriteSmallData() {
    WritePacked(dir_ / "DataEn.dat", {"apple", "walk", "walker", "walking stick"},
                {"kb apel", "kki berjalan", "kb pejalan kaki", "kb tongkat"});
    WritePacked(dir_ / "DataId.dat", {"apel", "rumah"}, {"n. apple", "n. house"});
    WritePacked(dir_ / "DataPr.dat", {"jalan kaki", "rumah sakit"}, {"walk on foot", "hospital"});
  }
  // Binary mode writes the CR LF pairs as they are and replaces any earlier file.
  void WriteIni(const std::string& text) { std::ofstream(dir_ / "Lexra.ini", std::ios::binary) << text; }

  // Builds and shows the window, then waits for the end of loading.
  void Open(bool waitForLoad = true) {
    window_ = std::make_unique<MainWindow>(desktop_, MainWindow::Options{dir_, &clipboard_});
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // Open(false) serves tests that check only what is set at construction, such as the opacity.
    if (waitForLoad) QTRY_VERIFY(window_->LoadingEnded());
  }
  // Sends press and release separately because the lookup runs on the release of Enter, as
  // wordEdit_lookupRunsOnReleaseOfEnterNotOnPress checks.
  void TypeAndRelease(const QString& text) {
    auto* edit = Find<QLineEdit>("WordEdit");
    edit->setText(text);
    QTest::keyPress(edit, Qt::Key_Return);
    QTest::keyRelease(edit, Qt::Key_Return);
  }

 private slots:
  // The process id keeps concurrent runs apart, and the first remove_all clears what a crashed run
  // left behind.
  void init() {
    dir_ = fs::temp_directory_path() /
           ("lexra_main_window_test_" + std::to_string(QCoreApplication::applicationPid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    clipboard_ = FakeClipboard();
    desktop_.messages.clear();
    desktop_.opened.clear();
  }
  // The window goes first so it no longer holds the directory, the clipboard or the desktop when
  // the files are removed.
  void cleanup() {
    window_.reset();
    fs::remove_all(dir_);
  }

  // One pass over the finished window: every named control exists, the clipboard timer runs every
  // 500 ms, the tooltips read as set and starting alone writes no settings file.
  void controls_haveTheirNamesAndHints() {
    WriteSmallData();
    Open();
    QCOMPARE(window_->objectName(), QString("F1"));
    QCOMPARE(window_->windowTitle(), QString("Lexra 8.1 "));
    QVERIFY(window_->windowFlags() & Qt::FramelessWindowHint);
    const char* names[] = {
        "ClipboardTimer",  "StatusLabel",     "TitlePanel",   "TitleLabel",       "CloseButton",
        "MinimizeButton",  "IconImage",       "ModeButton",   "LanguagePanel",    "AutomaticRadio",
        "EnIdRadio",       "IdEnRadio",       "WordsPanel",   "WordListPanel",    "WordList",
        "WordsSplitter",   "TranslationView", "RelatedPanel", "RelatedListPanel", "RelatedList",
        "RelatedSplitter", "RelatedView",     "PhrasePanel",  "PhraseList",       "ToolPanel",
        "AddWordButton",   "AboutButton",     "HelpButton",   "OptionsButton",    "EditPanel",
        "WordEdit",        "ClipboardButton", "FindButton",   "PhraseButton",     "ContainButton"};
    // The QVERIFY2 message is the name that was not found.
    for (const char* name : names) QVERIFY2(window_->findChild<QObject*>(name) != nullptr, name);
    QCOMPARE(Find<QTimer>("ClipboardTimer")->interval(), 500);
    QVERIFY(Find<QTimer>("ClipboardTimer")->isActive());
    QCOMPARE(Find<QWidget>("WordEdit")->toolTip(), QString("Write text to find here"));
    QCOMPARE(Find<QWidget>("ClipboardButton")->toolTip(), QString("Activate Clipboard monitoring"));
    QCOMPARE(Find<QWidget>("TranslationView")->toolTip(), QString("The translation"));
    QCOMPARE(Find<QWidget>("ModeButton")->toolTip(), QString("Switch between compact and full mode"));
    QCOMPARE(Find<QWidget>("AboutButton")->toolTip(), QString("About lexra"));
    // Passes when WordEdit has focus or when no widget has focus at all; it fails only when some
    // other widget holds the focus.
    QVERIFY(window_->findChild<QLineEdit*>("WordEdit")->hasFocus() || !QApplication::focusWidget() ||
            QApplication::focusWidget() == Find<QWidget>("WordEdit"));
    // No "Lexra.ini" appears from starting alone.
    QVERIFY(!fs::exists(dir_ / "Lexra.ini"));
  }

  // The spy is connected before show so the first status is captured; the sequence must start with
  // loading and end with exactly one " OK" after the last loading status.
  void startup_largeSet_showsLoadingThenOkNeverBack() {
    QVERIFY(lexra::pack::WriteBinaryFile(dir_ / "DataEn.dat", LargeFile()));
    WritePacked(dir_ / "DataId.dat", {"apel"}, {"n. apple"});
    WritePacked(dir_ / "DataPr.dat", {"jalan kaki"}, {"walk on foot"});
    window_ = std::make_unique<MainWindow>(desktop_, MainWindow::Options{dir_, &clipboard_});
    QStringList statuses;
    connect(window_.get(), &MainWindow::statusChanged, this, [&](const QString& s) { statuses << s; });
    window_->show();
    // Sixty seconds, since building the index for a million entries can take much longer than
    // QTRY's default wait.
    QTRY_VERIFY_WITH_TIMEOUT(window_->LoadingEnded(), 60000);
    // Delivers any status change queued by the end of loading before the list is inspected.
    QCoreApplication::processEvents();
    QCOMPARE(statuses.value(0), QString(" Loading Data..."));
    QCOMPARE(statuses.last(), QString(" OK"));
    // A second " OK" would mean the line went back to loading and then returned.
    QCOMPARE(statuses.count(" OK"), 1);
    QVERIFY(statuses.indexOf(" OK") > statuses.lastIndexOf(" Loading Data..."));
  }

  // Loading ends before the window is ever shown; the posted load message is then delivered by
  // hand, and afterwards the status must still read " OK".
  void startup_loaderEndedBeforeFirstShow_neverShowsLoading() {
    WriteSmallData();
    window_ = std::make_unique<MainWindow>(desktop_, MainWindow::Options{dir_, &clipboard_});
    QTRY_VERIFY(window_->LoadingEnded());
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QCoreApplication::sendPostedEvents(window_.get(), lexra::kLoadDataMessage);
    QCoreApplication::processEvents();
    QCOMPARE(Status(), QString(" OK"));
  }

  void startup_failedFile_isNamedAndTheOthersAreUsed() {
    WriteSmallData();
    // One hundred 0x7F bytes make DataId.dat unreadable as a packed file, while DataPr.dat is
    // removed outright, so both kinds of failure appear together.
    std::ofstream(dir_ / "DataId.dat", std::ios::binary) << std::string(100, '\x7f');
    fs::remove(dir_ / "DataPr.dat");
    Open();
    QCOMPARE(Status(), QString(" DataId.dat: corrupt, DataPr.dat: missing"));
    // The reasons go to the tooltip; only its being non-empty is checked here.
    QVERIFY(!Find<QLabel>("StatusLabel")->toolTip().isEmpty());
    // The English file still loaded, so an English lookup works despite the two failed files.
    TypeAndRelease("walked");
    QCOMPARE(Status(), QString(" English word"));
  }

  // A "Lexra.ini" that is refused (here one over 1 MiB and a directory; the
  // FIFO and /dev/zero are tried on the real program, lexra_settings_smoke)
  // is named on the status line once loading ends, with its reason in the
  // tooltip, and every option has its default.
  void startup_settingsFileRefused_namedOnStatusLineWithDefaults_data() {
    // Each row gives how the file is refused and the exact status that must follow loading.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("status");
    QTest::newRow("over 1 MiB") << "large" << " Lexra.ini is larger than 1 MiB: defaults in use";
    QTest::newRow("directory") << "directory" << " Lexra.ini is not a regular file: defaults in use";
  }
  void startup_settingsFileRefused_namedOnStatusLineWithDefaults() {
    QFETCH(QString, kind);
    QFETCH(QString, status);
    WriteSmallData();
    if (kind == "large") {
      // The 1 MiB of ';' sits after a valid header, so the file is over the limit by the header's
      // length; Language=3, WordsBefore=5 and ShowPhrase=1 must then all be ignored, as the checks
      // below confirm.
      WriteIni("[General]\r\nLanguage=3\r\nWordsBefore=5\r\nShowPhrase=1\r\n" + std::string(1 << 20, ';'));
    } else {
      // A directory by that name cannot be read as a regular file.
      fs::create_directory(dir_ / "Lexra.ini");
    }
    Open();
    QCOMPARE(Status(), status);
    QVERIFY(Find<QLabel>("StatusLabel")->toolTip().contains("every option has its default"));
    QVERIFY(Find<QRadioButton>("AutomaticRadio")->isChecked());
    QVERIFY(!Find<QToolButton>("PhraseButton")->isChecked());
    QCOMPARE(window_->CurrentSettings().WordsBefore, std::uint16_t{0});
    // A change is in effect for the run; the refused file is left as it was.
    const auto before = fs::symlink_status(dir_ / "Lexra.ini").type();
    // The size is read only for the regular file; the directory case stores zero and never
    // compares it.
    const auto size = kind == "large" ? fs::file_size(dir_ / "Lexra.ini") : 0;
    Find<QToolButton>("PhraseButton")->click();
    QVERIFY(Find<QToolButton>("PhraseButton")->isChecked());
    QCOMPARE(fs::symlink_status(dir_ / "Lexra.ini").type(), before);
    if (kind == "large") QCOMPARE(fs::file_size(dir_ / "Lexra.ini"), size);
    TypeAndRelease("walked");
    QCOMPARE(Status(), QString(" English word"));
  }

  // Press alone, and releases of other keys, leave the list empty and the status " OK"; only the
  // release of Return runs the lookup.
  void wordEdit_lookupRunsOnReleaseOfEnterNotOnPress() {
    WriteSmallData();
    Open();
    auto* edit = Find<QLineEdit>("WordEdit");
    auto* list = Find<QListWidget>("WordList");
    edit->setText("walked");
    QTest::keyPress(edit, Qt::Key_Return);
    QCOMPARE(list->count(), 0);
    QCOMPARE(Status(), QString(" OK"));
    QTest::keyRelease(edit, Qt::Key_A);
    QTest::keyRelease(edit, Qt::Key_Space);
    QCOMPARE(Status(), QString(" OK"));
    QTest::keyRelease(edit, Qt::Key_Return);
    QCOMPARE(Status(), QString(" English word"));
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QString("walk"));
    // The view shows the headword followed by its meaning.
    QCOMPARE(Find<QTextEdit>("TranslationView")->toPlainText(), QString("walk kki berjalan"));
    // A related row, and its meaning.
    auto* related = Find<QListWidget>("RelatedList");
    // "walker" and "walking stick" both start with "walk"; the first is shown until another row is
    // made current.
    QCOMPARE(related->count(), 2);
    QCOMPARE(Find<QTextEdit>("RelatedView")->toPlainText(), QString("walker kb pejalan kaki"));
    related->setCurrentRow(1);
    QCOMPARE(Find<QTextEdit>("RelatedView")->toPlainText(), QString("walking stick kb tongkat"));
    // FindButton looks up too.
    edit->setText("rumah");
    QTest::mouseClick(Find<QToolButton>("FindButton"), Qt::LeftButton);
    QCOMPARE(Status(), QString(" Indonesian word"));
    edit->setText("zzz");
    // keyClick sends press and release, and the keypad Enter key triggers the lookup just as
    // Return does.
    QTest::keyClick(edit, Qt::Key_Enter);
    QCOMPARE(Status(), QString(" not found"));
  }

  // Full mode 354×435 holds up to three panes between y 95 and 403: one pane 308 tall; two of 153
  // with a 2-pixel gap (95+153+2 = 250); three of 102, 102 and 100 (199, then 303, ending at 403).
  void layout_paneButtonsAndModesMatchTheTables() {
    WriteSmallData();
    Open();
    auto* contain = Find<QToolButton>("ContainButton");
    auto* phrase = Find<QToolButton>("PhraseButton");
    QCOMPARE(window_->size(), QSize(354, 435));
    QCOMPARE(Geometry("WordsPanel"), QRect(8, 95, 338, 308));
    QVERIFY(Find<QWidget>("RelatedPanel")->isHidden());
    QVERIFY(Find<QWidget>("PhrasePanel")->isHidden());
    QTest::mouseClick(contain, Qt::LeftButton);
    // Each click writes its key to Lexra.ini at once, which IniValue reads back.
    QCOMPARE(IniValue(dir_, "ShowContain"), std::string("1"));
    QCOMPARE(Geometry("WordsPanel"), QRect(8, 95, 338, 153));
    QCOMPARE(Geometry("RelatedPanel"), QRect(8, 250, 338, 153));
    QVERIFY(Find<QWidget>("RelatedPanel")->isVisible());
    QTest::mouseClick(phrase, Qt::LeftButton);
    QCOMPARE(IniValue(dir_, "ShowPhrase"), std::string("1"));
    QCOMPARE(Geometry("WordsPanel"), QRect(8, 95, 338, 102));
    QCOMPARE(Geometry("RelatedPanel"), QRect(8, 199, 338, 102));
    QCOMPARE(Geometry("PhrasePanel"), QRect(8, 303, 338, 100));
    QCOMPARE(Geometry("StatusLabel"), QRect(8, 407, 338, 20));
    // Inside the panes: the list panel 105 wide, the splitter 2, 1 pixel apart.
    QCOMPARE(Geometry("WordListPanel"), QRect(1, 1, 105, 100));
    // The list panel ends at 1+105 = 106, then 1 pixel, the 2-pixel splitter at 107, 1 more pixel,
    // and the view from 110 over 227 pixels to 337, leaving 1 pixel of the pane's 338.
    QCOMPARE(Geometry("WordsSplitter"), QRect(107, 1, 2, 100));
    QCOMPARE(Geometry("TranslationView"), QRect(110, 1, 227, 100));
    QTest::mouseClick(contain, Qt::LeftButton);
    QCOMPARE(IniValue(dir_, "ShowContain"), std::string("0"));
    // With only the phrase pane left it starts at 199 and stretches to 403 (199+204).
    QCOMPARE(Geometry("PhrasePanel"), QRect(8, 199, 338, 204));
    QVERIFY(Find<QWidget>("RelatedPanel")->isHidden());

    // Compact mode shrinks the window in place; its top-left corner must not move.
    const QPoint corner = window_->pos();
    window_->SwitchLayoutMode();
    QCOMPARE(IniValue(dir_, "CompactMode"), std::string("1"));
    QCOMPARE(window_->size(), QSize(354, 118));
    QCOMPARE(window_->pos(), corner);
    QCOMPARE(Geometry("ToolPanel"), QRect(3, 32, 348, 83));
    QCOMPARE(Geometry("WordsPanel"), QRect(102, 34, 245, 77));
    QCOMPARE(Geometry("TranslationView"), QRect(1, 1, 243, 75));
    QCOMPARE(Geometry("StatusLabel"), QRect(8, 90, 90, 20));
    for (const char* hidden : {"LanguagePanel", "WordListPanel", "RelatedPanel", "PhrasePanel",
                               "ContainButton", "PhraseButton", "WordsSplitter"}) {
      QVERIFY2(Find<QWidget>(hidden)->isHidden(), hidden);
    }
    QCOMPARE(Find<QWidget>("TranslationView")->toolTip(),
             QString("Double click to switch between full and normal compact mode"));
    // The mode button's image changes with the mode; index 0 is the compact one.
    QCOMPARE(Find<lexra::TitleImage>("ModeButton")->imageIndex(), 0);
    // The translation pane and the status line lie over the tool row.
    QVERIFY(window_->childAt(150, 60) != nullptr);
    QVERIFY(Find<QWidget>("WordsPanel")->isAncestorOf(window_->childAt(150, 60)));

    // Widen by a double-click on the translation view.
    QTest::mouseDClick(Find<QTextEdit>("TranslationView")->viewport(), Qt::LeftButton);
    // Widening moves the pane from x 102, 245 wide, to x 7, 340 wide, and hides the status line it
    // otherwise sits beside.
    QCOMPARE(Geometry("WordsPanel"), QRect(7, 34, 340, 77));
    QVERIFY(Find<QWidget>("StatusLabel")->isHidden());
    // Back in full mode the contain pane is still off, so the words and phrase panes take the
    // two-pane heights again.
    window_->SwitchLayoutMode();
    QCOMPARE(IniValue(dir_, "CompactMode"), std::string("0"));
    QCOMPARE(window_->size(), QSize(354, 435));
    QCOMPARE(Geometry("WordsPanel"), QRect(8, 95, 338, 102));
    QCOMPARE(Geometry("PhrasePanel"), QRect(8, 199, 338, 204));
    QCOMPARE(Geometry("EditPanel"), QRect(5, 6, 109, 22));
    QCOMPARE(Geometry("ClipboardButton"), QRect(220, 6, 22, 22));
    QVERIFY(Find<QWidget>("StatusLabel")->isVisible());
    QCOMPARE(Find<QWidget>("TranslationView")->toolTip(), QString("The translation"));
    // A double-click in full mode changes nothing visible.
    QTest::mouseDClick(Find<QTextEdit>("TranslationView")->viewport(), Qt::LeftButton);
    QCOMPARE(Geometry("WordsPanel"), QRect(8, 95, 338, 102));
    window_->SwitchLayoutMode();
    // The widened state survives the stay in full mode and returns with compact mode.
    QCOMPARE(Geometry("WordsPanel"), QRect(7, 34, 340, 77));  // comes back widened
  }

  // ShowContain=1 keeps ContainButton checked in compact mode though the related pane stays hidden
  // until full mode, where it takes the two-pane place at 250.
  void layout_startsInCompactModeWhenStored() {
    WriteSmallData();
    WriteIni("[General]\r\nCompactMode=1\r\nShowContain=1\r\n");
    Open();
    QCOMPARE(window_->size(), QSize(354, 118));
    QVERIFY(window_->Layout().CompactMode());
    // Starting in compact mode leaves the stored value as it was.
    QCOMPARE(IniValue(dir_, "CompactMode"), std::string("1"));
    QVERIFY(Find<QToolButton>("ContainButton")->isChecked());
    QVERIFY(Find<QWidget>("RelatedPanel")->isHidden());
    window_->SwitchLayoutMode();
    QVERIFY(Find<QWidget>("RelatedPanel")->isVisible());
    QCOMPARE(Geometry("RelatedPanel"), QRect(8, 250, 338, 153));
  }

  // Alpha Blend 200 becomes an opacity of 200/255, AlwaysOnTop=0 drops the stay-on-top flag and
  // Language=3 checks IdEnRadio; then with no file at all the defaults return: on top, opaque and
  // automatic.
  void settings_applyOpacityOnTopDirectionAndButtons() {
    WriteSmallData();
    WriteIni("[General]\r\nAlpha Blend=200\r\nAlwaysOnTop=0\r\nLanguage=3\r\nUseClipboard=1\r\n");
    Open();
    QCOMPARE(window_->windowOpacity(), 200 / 255.0);
    QVERIFY(!(window_->windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(Find<QRadioButton>("IdEnRadio")->isChecked());
    QVERIFY(!Find<QRadioButton>("AutomaticRadio")->isChecked());
    QVERIFY(Find<QToolButton>("ClipboardButton")->isChecked());
    // Only a checked two-state button fills its background; the unchecked PhraseButton does not.
    QVERIFY(Find<QToolButton>("ClipboardButton")->autoFillBackground());
    QVERIFY(!Find<QToolButton>("PhraseButton")->autoFillBackground());
    QTest::mouseClick(Find<QRadioButton>("EnIdRadio"), Qt::LeftButton);
    QCOMPARE(IniValue(dir_, "Language"), std::string("2"));
    QTest::mouseClick(Find<QToolButton>("ClipboardButton"), Qt::LeftButton);
    QCOMPARE(IniValue(dir_, "UseClipboard"), std::string("0"));
    // The window is destroyed before its file is removed, so nothing it writes can bring the file
    // back before the reopen.
    window_.reset();
    fs::remove(dir_ / "Lexra.ini");
    Open();
    QVERIFY(window_->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(window_->windowOpacity(), 1.0);
    QVERIFY(Find<QRadioButton>("AutomaticRadio")->isChecked());
  }

  // The rows follow the value's low eight bits: 511 keeps 255 and gives 1.0, while 256 keeps 0 and
  // gives 0.0.
  void settings_alphaBlendReachesTheWindowByItsLowBits_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<double>("opacity");
    QTest::newRow("255") << "255" << 1.0;
    QTest::newRow("511") << "511" << 1.0;
    QTest::newRow("200") << "200" << 200 / 255.0;
    QTest::newRow("0") << "0" << 0.0;
    QTest::newRow("256") << "256" << 0.0;
  }
  void settings_alphaBlendReachesTheWindowByItsLowBits() {
    QFETCH(QString, value);
    QFETCH(double, opacity);
    WriteSmallData();
    WriteIni("[General]\r\nAlpha Blend=" + value.toStdString() + "\r\n");
    // Opacity is set at construction, so there is no need to wait for the data.
    Open(false);
    // QCOMPARE on doubles is fuzzy, so 200/255.0 matches however the window computes it.
    QCOMPARE(window_->windowOpacity(), opacity);
  }

  // Close shows image 3 at rest and 5 while pressed, minimise 6 at rest and 7 under the pointer; a
  // press taken off the image and released elsewhere never closes, whichever mouse button made it.
  void titleImages_stateTableAndActions() {
    WriteSmallData();
    Open();
    auto* close = Find<lexra::TitleImage>("CloseButton");
    auto* minimize = Find<lexra::TitleImage>("MinimizeButton");
    QCOMPARE(close->imageIndex(), 3);
    QCOMPARE(minimize->imageIndex(), 6);
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
      // Press on the close image, move off, release over the title band.
      QTest::mousePress(close, button, {}, QPoint(8, 8));
      QCOMPARE(close->imageIndex(), 5);
      QVERIFY(window_->TitleButtonState().ClosePressed());
      // A Leave event sent straight to the image makes it react as if the pointer had left,
      // without moving it.
      QEvent leave(QEvent::Leave);
      QCoreApplication::sendEvent(close, &leave);
      QCOMPARE(close->imageIndex(), 3);
      QTest::mouseRelease(Find<QWidget>("TitlePanel"), button, {}, QPoint(150, 10));
      QVERIFY(!window_->TitleButtonState().ClosePressed());
      QCOMPARE(close->imageIndex(), 3);
      QVERIFY(window_->isVisible());
    }
    QTest::mouseMove(minimize, QPoint(8, 8));
    QCOMPARE(minimize->imageIndex(), 7);
    // The right button closes as well; QTRY waits because the window may hide only after further
    // events.
    QTest::mouseClick(close, Qt::RightButton, {}, QPoint(8, 8));
    QTRY_VERIFY(!window_->isVisible());
  }

  // The help file resolves to lexra.txt in the data directory as an absolute local path, opens
  // through the desktop without any message box, and the window then minimises.
  void helpButton_opensTheHelpFileThroughTheDesktopAndMinimises() {
    WriteSmallData();
    Open();
    QTest::mouseClick(Find<QToolButton>("HelpButton"), Qt::LeftButton);
    QCOMPARE(desktop_.opened.size(), 1);
    QVERIFY(desktop_.opened[0].isLocalFile());
    QCOMPARE(fs::path(desktop_.opened[0].toLocalFile().toStdString()), fs::absolute(dir_ / "lexra.txt"));
    QVERIFY(desktop_.messages.isEmpty());
    QTRY_VERIFY(window_->windowState() & Qt::WindowMinimized);
  }

  void clipboard_copiedWordIsLookedUpByTheTimer() {
    WriteSmallData();
    WriteIni("[General]\r\nUseClipboard=1\r\n");
    Open();
    // "Walked." arrives in WordEdit as "walked", lower case and without the full stop.
    clipboard_.text = "Walked.";
    // The watcher is told of the change directly, since the fake clipboard emits no signal of its
    // own.
    window_->Watcher().ClipboardChanged();
    QTRY_COMPARE(Find<QLineEdit>("WordEdit")->text(), QString("walked"));
    QTRY_COMPARE(Status(), QString(" English word"));
    QCOMPARE(Find<QListWidget>("WordList")->item(0)->text(), QString("walk"));
    // An unreadable clipboard reads empty: WordEdit and the results stay.
    clipboard_.text.clear();
    window_->Watcher().ClipboardChanged();
    window_->Watcher().Tick();
    QCOMPARE(Find<QLineEdit>("WordEdit")->text(), QString("walked"));
    QCOMPARE(Find<QListWidget>("WordList")->count(), 1);
    // Monitoring off: a copy changes nothing.
    QTest::mouseClick(Find<QToolButton>("ClipboardButton"), Qt::LeftButton);
    clipboard_.text = "apple";
    window_->Watcher().ClipboardChanged();
    window_->Watcher().Tick();
    QCOMPARE(Find<QLineEdit>("WordEdit")->text(), QString("walked"));
    QTest::mouseClick(Find<QToolButton>("ClipboardButton"), Qt::LeftButton);
    QTRY_COMPARE(Find<QLineEdit>("WordEdit")->text(), QString("apple"));
  }

  void baseForms_typedAndCopiedWordsFindTheirBaseForms() {
    WriteSmallData();
    // The line lists "strode" with "stride" and "walk"; only "walk" is in DataEn.dat, and that is
    // what the word list must show for "Strode".
    std::ofstream(dir_ / "BaseEn.dat", std::ios::binary) << "strode\tstride\twalk\r\n";
    // The Indonesian half of the test runs only where the Hunspell library is available.
    const bool hunspell = lexra::HunspellStems::Available();
    // The affix file gives suffix class N the ending "nya", and the dictionary marks "rumah" with
    // N, so "Rumahnya" can reduce to "rumah".
    std::ofstream(dir_ / "id_ID.aff", std::ios::binary) << "SET UTF-8\nSFX N Y 1\nSFX N 0 nya .\n";
    std::ofstream(dir_ / "id_ID.dic", std::ios::binary) << "1\nrumah/N\n";
    WriteIni("[General]\r\nUseClipboard=1\r\n");
    Open();
    // Base forms finish loading on their own, apart from LoadingEnded, so the test waits for them
    // too.
    QTRY_VERIFY(window_->BaseFormsLoaded());
    TypeAndRelease("Strode");
    QCOMPARE(Status(), QString(" English word"));
    QCOMPARE(Find<QListWidget>("WordList")->item(0)->text(), QString("walk"));
    if (hunspell) {
      clipboard_.text = "Rumahnya";
      window_->Watcher().ClipboardChanged();
      QTRY_COMPARE(Find<QLineEdit>("WordEdit")->text(), QString("rumahnya"));
      QTRY_COMPARE(Status(), QString(" Indonesian word"));
      QCOMPARE(Find<QListWidget>("WordList")->item(0)->text(), QString("rumah"));
    }
    // The switch in "Lexra.ini", read at start-up.
    window_.reset();
    // BaseForms=0 is read at start-up; with it "strode" is no longer matched.
    WriteIni("[General]\r\nBaseForms=0\r\n");
    Open();
    QTRY_VERIFY(window_->BaseFormsLoaded());
    TypeAndRelease("strode");
    QCOMPARE(Status(), QString(" not found"));
  }

  // A miss fills WordList with near words: "rumha" gives "rumah", "aple" gives "apel" and "apple"
  // and "qqqqq" gives nothing; a click or Enter on a suggestion looks it up, and Suggestions=0
  // turns the list off.
  void suggestions_fillWordListAndAChoiceLooksItUp() {
    WriteSmallData();
    Open();
    auto* list = Find<QListWidget>("WordList");
    auto rows = [list] {
      QStringList texts;
      for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
      return texts;
    };
    struct Case {
      QString typed;
      QStringList suggestions;
    };
    const Case cases[] = {
        {"rumha", {"rumah"}},
        {"aple", {"apel", "apple"}},  // one edit each; the longer entry first
        {"qqqqq", {}},
    };
    for (const Case& c : cases) {
      TypeAndRelease(c.typed);
      QCOMPARE(Status(),
               c.suggestions.isEmpty() ? QString(" not found") : QString(" not found - did you mean:"));
      QCOMPARE(rows(), c.suggestions);
      QCOMPARE(Find<QTextEdit>("TranslationView")->toPlainText(), QString());
    }

    // A click on a suggestion looks it up as if typed.
    TypeAndRelease("aple");
    // Row 1 is "apple", after "apel", by the order set in the cases above.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QTRY_COMPARE(Status(), QString(" English word"));
    QCOMPARE(Find<QLineEdit>("WordEdit")->text(), QString("apple"));
    QCOMPARE(rows(), QStringList{"apple"});
    QCOMPARE(Find<QTextEdit>("TranslationView")->toPlainText(), QString("apple kb apel"));
    // Clicking a found word's row only shows its meaning, as before.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    // Runs pending events so that a lookup queued by the click would show in the checks below.
    QTest::qWait(0);
    QCOMPARE(Find<QLineEdit>("WordEdit")->text(), QString("apple"));
    QCOMPARE(Status(), QString(" English word"));

    // Enter on a suggestion row does the same.
    TypeAndRelease("rumha");
    list->setFocus();
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_COMPARE(Status(), QString(" Indonesian word"));
    QCOMPARE(rows(), QStringList{"rumah"});

    // Switched off in "Lexra.ini": a miss ends as it always did.
    window_.reset();
    WriteIni("[General]\r\nSuggestions=0\r\n");
    Open();
    TypeAndRelease("rumha");
    QCOMPARE(Status(), QString(" not found"));
    QCOMPARE(Find<QListWidget>("WordList")->count(), 0);
  }

  // The phrase list holds a phrase row and its meaning row, here "rumah sakit" and "hospital"; the
  // tooltip follows the hovered row, and the hover index starts at 0, so hovering row 0 first sets
  // no tooltip.
  void phraseList_hintFollowsThePointer() {
    WriteSmallData();
    WriteIni("[General]\r\nShowPhrase=1\r\n");
    Open();
    TypeAndRelease("rumah");
    // The status counts the phrases found, one here from two list rows.
    QCOMPARE(Status(), QString(" Indonesian word (1 Phrase)"));
    auto* list = Find<QListWidget>("PhraseList");
    QCOMPARE(list->count(), 2);
    const QRect row0 = list->visualItemRect(list->item(0));
    const QRect row1 = list->visualItemRect(list->item(1));
    QTest::mouseMove(list->viewport(), row0.center());
    QCOMPARE(list->toolTip(), QString());  // row 0 is the stored index already
    QTest::mouseMove(list->viewport(), row1.center());
    QCOMPARE(list->toolTip(), QString("hospital"));
    QCOMPARE(window_->HoverPhraseIndex(), 1);
    // Twenty pixels below the last row lies over no row, which clears the tooltip.
    QTest::mouseMove(list->viewport(), QPoint(row1.center().x(), row1.bottom() + 20));
    QCOMPARE(list->toolTip(), QString());
    QTest::mouseMove(list->viewport(), row0.center());
    QCOMPARE(list->toolTip(), QString("rumah sakit"));
  }

  // Two large files keep the loader busy while the window closes in three ways: at once, after one
  // event pass, and after a lookup during loading; each close must return true and the destruction
  // must finish.
  void close_whileLoading_stopsTheLoaderSafely() {
    QVERIFY(lexra::pack::WriteBinaryFile(dir_ / "DataEn.dat", LargeFile()));
    QVERIFY(lexra::pack::WriteBinaryFile(dir_ / "DataId.dat", LargeFile()));
    // i = 0 closes with no event processed, i = 1 after one pass of events, i = 2 after a lookup
    // through FindFromEdit.
    for (int i = 0; i < 3; ++i) {
      window_ = std::make_unique<MainWindow>(desktop_, MainWindow::Options{dir_, &clipboard_});
      window_->show();
      if (i == 1) QCoreApplication::processEvents();
      if (i == 2) {
        Find<QLineEdit>("WordEdit")->setText("abc");
        window_->FindFromEdit();  // a lookup while loading sees what is complete
      }
      QVERIFY(window_->close());
      window_.reset();
    }
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
