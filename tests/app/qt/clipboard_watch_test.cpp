// F1's clipboard watching on the offscreen platform, with readers the test
// fills and reports changes of: a reported copy is looked up at once,
// without the timer; a selection is looked up once it has settled; the
// clipboard button's context menu switches what is watched and writes
// "UseSelection".
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "support/fake_desktop.h"
#include "support/ini_value.h"
#include "tools/pack/packed_writer.h"

namespace fs = std::filesystem;
using lexra::MainWindow;
using lexra::testing::FakeDesktop;

namespace {

// Text() counts its calls, so a test can tell how many times the watcher really read and not only
// what it showed; HasText always reports text.
class FakeReader final : public lexra::ClipboardReader {
 public:
  std::string Text() override {
    ++reads;
    return text;
  }
  bool HasText() override { return true; }
  std::string text;
  int reads = 0;
};

// Each line gets a "\r\n" ending, the line form these packed files are built from.
std::string JoinCr(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

}  // namespace

class ClipboardWatchTest : public QObject {
  Q_OBJECT

 private:
  fs::path dir_;
  FakeDesktop desktop_;
  FakeReader clipboard_;
  FakeReader selection_;
  // Held in a unique_ptr so cleanup can destroy the window before its data directory is removed.
  std::unique_ptr<MainWindow> window_;

  template <typename T>
  T* Find(const char* name) {
    return lexra::testing::Find<T>(window_.get(), name);
  }
  QString WordEdit() { return Find<QLineEdit>("WordEdit")->text(); }
  std::string IniValue(const std::string& key) { return lexra::testing::IniValue(dir_, key); }
  void WriteIni(const std::string& text) { std::ofstream(dir_ / "Lexra.ini", std::ios::binary) << text; }
  // Three packed data files are written, then the window is built over them. Passing no selection
  // reader plays a desktop without a selection.
  void Open(bool withSelection = true) {
    for (auto [name, words, meanings] :
         {std::tuple{"DataEn.dat", std::vector<std::string>{"apple", "walk"},
                     std::vector<std::string>{"kb apel", "kki berjalan"}},
          std::tuple{"DataId.dat", std::vector<std::string>{"rumah"}, std::vector<std::string>{"n. house"}},
          std::tuple{"DataPr.dat", std::vector<std::string>{"rumah sakit"},
                     std::vector<std::string>{"hospital"}}}) {
      // A failing QVERIFY returns only from Open, not from the calling test.
      QVERIFY(lexra::pack::WriteBinaryFile(
          dir_ / name, lexra::pack::BuildPackedFile(JoinCr(words), JoinCr(meanings),
                                                    lexra::pack::DayCount(2024, 1, 1), 10)));
    }
    window_ = std::make_unique<MainWindow>(
        desktop_, MainWindow::Options{dir_, &clipboard_, withSelection ? &selection_ : nullptr});
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QTRY_VERIFY(window_->LoadingEnded());
  }
  // The text is set before the change is reported, with the current time, as a desktop
  // notification would arrive.
  void Select(const char* text) {
    selection_.text = text;
    window_->Watcher().SelectionChanged(lexra::ClipboardWatcher::Clock::now());
  }

 private slots:
  // Runs before each test: a per-process directory and fresh readers, so read counts start at
  // zero.
  void init() {
    dir_ = fs::temp_directory_path() /
           ("lexra_clipboard_watch_test_" + std::to_string(QCoreApplication::applicationPid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    clipboard_ = FakeReader();
    selection_ = FakeReader();
  }
  void cleanup() {
    window_.reset();
    fs::remove_all(dir_);
  }

  void copy_isLookedUpAtOnce_withoutTheTimer() {
    WriteIni("[General]\r\nUseClipboard=1\r\n");
    Open();
    // The first read shows monitoring is on; only then is the timer stopped.
    QTRY_VERIFY(clipboard_.reads > 0);  // the first tick with monitoring on
    auto* timer = Find<QTimer>("ClipboardTimer");
    QCOMPARE(timer->interval(), 500);
    timer->stop();  // only the reported change can start the lookup now
    clipboard_.text = "Walked.";
    // Five reports in a burst must lead to a single read, checked against the count taken here.
    for (int i = 0; i < 5; ++i) window_->Watcher().ClipboardChanged();
    const int reads = clipboard_.reads;
    // "Walked." is shown lowercased and without its full stop, found as an English word.
    QTRY_COMPARE(WordEdit(), QString("walked"));
    QCOMPARE(Find<QLabel>("StatusLabel")->text(), QString(" English word"));
    QCOMPARE(clipboard_.reads, reads + 1);  // the burst was one check
    // Monitoring off: a reported copy is not even read.
    QTest::mouseClick(Find<QToolButton>("ClipboardButton"), Qt::LeftButton);
    clipboard_.text = "apple";
    window_->Watcher().ClipboardChanged();
    // Anything ClipboardChanged queued would run here; an unchanged count shows a report with
    // monitoring off is dropped before reading.
    QCoreApplication::processEvents();  // a check it asked for would run now
    QCOMPARE(clipboard_.reads, reads + 1);
    QCOMPARE(WordEdit(), QString("walked"));
  }

  void selection_aBurstIsLookedUpOnceItHasSettled() {
    WriteIni("[General]\r\nUseClipboard=1\r\nUseSelection=1\r\n");
    Open();
    QVERIFY(window_->CurrentSettings().UseSelection);
    // Each selection in the burst restarts the settle timer; only the last, "Rumah", is read,
    // once, and looked up lowercased as an Indonesian word.
    for (const char* text : {"r", "ru", "rum", "Rumah"}) Select(text);
    QVERIFY(Find<QTimer>("SelectionTimer")->isActive());
    QTRY_COMPARE(WordEdit(), QString("rumah"));
    QCOMPARE(Find<QLabel>("StatusLabel")->text(), QString(" Indonesian word"));
    QCOMPARE(selection_.reads, 1);
    QCOMPARE(window_->Watcher().SelectionReads(), 1u);
    // Monitoring off: selections are ignored.
    QTest::mouseClick(Find<QToolButton>("ClipboardButton"), Qt::LeftButton);
    Select("apple");
    QVERIFY(!Find<QTimer>("SelectionTimer")->isActive());
    QCOMPARE(selection_.reads, 1);
  }

  void menu_switchesWhatIsWatched_andWritesTheKeys() {
    Open();
    auto* button = Find<QToolButton>("ClipboardButton");
    // With this policy a right-click emits customContextMenuRequested, which the test emits
    // directly.
    QCOMPARE(button->contextMenuPolicy(), Qt::CustomContextMenu);
    auto* menu = Find<QMenu>("ClipboardMenu");
    auto* copied = Find<QAction>("WatchCopiedAction");
    auto* selected = Find<QAction>("WatchSelectedAction");
    QCOMPARE(copied->text(), QString("Watch copied text"));
    QCOMPARE(selected->text(), QString("Watch selected text"));
    QVERIFY(selected->isEnabled());
    QVERIFY(!window_->CurrentSettings().UseSelection);  // off by default
    // The geometry is kept to show that opening the menu neither moves nor checks the button.
    const QRect before = button->geometry();
    // Right-clicking opens the menu and leaves the button as it was.
    emit button->customContextMenuRequested(QPoint(5, 5));
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(!copied->isChecked());
    QVERIFY(!selected->isChecked());
    menu->hide();
    QCOMPARE(button->geometry(), before);
    QVERIFY(!button->isChecked());

    // Each action writes its key at once; "Watch copied" also checks the clipboard button.
    selected->trigger();
    QCOMPARE(IniValue("UseSelection"), std::string("1"));
    QVERIFY(window_->CurrentSettings().UseSelection);
    copied->trigger();
    QVERIFY(button->isChecked());
    QCOMPARE(IniValue("UseClipboard"), std::string("1"));
    // Both are watched now.
    Select("Apple");
    QTRY_COMPARE(WordEdit(), QString("apple"));
    emit button->customContextMenuRequested(QPoint(5, 5));
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(copied->isChecked());
    QVERIFY(selected->isChecked());
    menu->hide();
    // Triggering each again turns it off, writes "0" and unchecks the button.
    selected->trigger();
    QCOMPARE(IniValue("UseSelection"), std::string("0"));
    copied->trigger();
    QVERIFY(!button->isChecked());
    QCOMPARE(IniValue("UseClipboard"), std::string("0"));
  }

  void menu_withoutASelection_offersOnlyCopies() {
    // Without a selection reader only watching copies can be chosen.
    Open(/*withSelection=*/false);
    QVERIFY(!window_->SelectionAvailable());
    QVERIFY(!Find<QAction>("WatchSelectedAction")->isEnabled());
    QVERIFY(Find<QAction>("WatchCopiedAction")->isEnabled());
  }
};

// QTEST_MAIN creates the application and runs every private slot as a test, with init before and
// cleanup after each.
QTEST_MAIN(ClipboardWatchTest)
#include "clipboard_watch_test.moc"
