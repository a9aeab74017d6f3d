// F1's tray icon through a fake tray (the offscreen platform has none): its
// menu shares the clipboard menu's switches, shows and hides the window, and
// with "CloseToTray" closing hides the window while "Quit" ends it.
#include <QAction>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/tray_icon.h"
#include "support/fake_desktop.h"
#include "support/ini_value.h"
#include "tools/pack/packed_writer.h"

namespace fs = std::filesystem;
using lexra::MainWindow;
using lexra::testing::FakeDesktop;

namespace {

class FakeTray final : public lexra::TrayIconSurface {
 public:
  void Show(const QIcon& icon, QMenu* m, std::function<void()> activated) override {
    shown = !icon.isNull();
    menu = m;
    click = std::move(activated);
  }
  bool Visible() const override { return shown; }
  void SetToolTip(const QString& text) override { toolTip = text; }
  bool shown = false;
  QMenu* menu = nullptr;
  std::function<void()> click;
  QString toolTip;
};

class NoClipboard final : public lexra::ClipboardReader {
 public:
  std::string Text() override { return {}; }
  bool HasText() override { return false; }
};

}  // namespace

class TrayIconTest : public QObject {
  Q_OBJECT

 private:
  fs::path dir_;
  FakeDesktop desktop_;
  NoClipboard clipboard_;
  NoClipboard selection_;
  FakeTray tray_;
  std::unique_ptr<MainWindow> window_;
  int quits_ = 0;

  template <typename T>
  T* Find(QWidget* in, const char* name) {
    return lexra::testing::Find<T>(in, name);
  }
  void Open(const std::string& ini) {
    std::ofstream(dir_ / "Lexra.ini", std::ios::binary) << ini;
    QVERIFY(lexra::pack::WriteBinaryFile(
        dir_ / "DataEn.dat", lexra::pack::BuildPackedFile("apple\r\n", "kb apel\r\n",
                                                          lexra::pack::DayCount(2024, 1, 1), 10)));
    MainWindow::Options options{dir_, &clipboard_, &selection_};
    options.tray = &tray_;
    window_ = std::make_unique<MainWindow>(desktop_, options);
    if (window_->Tray() != nullptr) window_->Tray()->SetQuitHandler([this] { ++quits_; });
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QTRY_VERIFY(window_->LoadingEnded());
  }
  // The tray menu as it shows: its actions brought up to date.
  QMenu* ShowMenu() {
    emit tray_.menu->aboutToShow();
    return tray_.menu;
  }
  bool WatchingTimerRuns() { return Find<QTimer>(window_.get(), "ClipboardTimer")->isActive(); }

 private slots:
  void init() {
    dir_ = fs::temp_directory_path() / ("lexra_tray_icon_test_" + std::to_string(QCoreApplication::applicationPid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    tray_ = FakeTray();
    quits_ = 0;
  }
  void cleanup() {
    window_.reset();
    fs::remove_all(dir_);
  }

  void menu_sharesTheClipboardSwitches_showsAndHides_namesTheLastWord() {
    Open("[General]\r\n");
    QVERIFY(tray_.shown);
    QMenu* menu = ShowMenu();
    QStringList captions;
    for (QAction* a : menu->actions()) {
      if (!a->isSeparator()) captions << a->text();
    }
    QCOMPARE(captions, (QStringList{"Hide Lexra", "Watch copied text", "Watch selected text", "Options", "About",
                                    "Quit"}));
    // The very actions of the clipboard button's menu.
    auto* copied = Find<QAction>(window_.get(), "WatchCopiedAction");
    auto* selected = Find<QAction>(window_.get(), "WatchSelectedAction");
    QVERIFY(menu->actions().contains(copied));
    QVERIFY(menu->actions().contains(selected));
    QVERIFY(Find<QMenu>(window_.get(), "ClipboardMenu")->actions().contains(copied));
    // Switched from the tray, the button follows; switched at the button,
    // the tray menu follows.
    auto* button = Find<QToolButton>(window_.get(), "ClipboardButton");
    copied->trigger();
    QVERIFY(button->isChecked());
    QCOMPARE(lexra::testing::IniValue(dir_, "UseClipboard"), std::string("1"));
    QTest::mouseClick(button, Qt::LeftButton);
    ShowMenu();
    QVERIFY(!copied->isChecked());
    selected->trigger();
    QCOMPARE(lexra::testing::IniValue(dir_, "UseSelection"), std::string("1"));

    // A click on the icon hides the shown window and shows the hidden one.
    tray_.click();
    QVERIFY(!window_->isVisible());
    QCOMPARE(ShowMenu()->actions().first()->text(), QString("Show Lexra"));
    Find<QAction>(menu, "TrayShowAction")->trigger();
    QVERIFY(window_->isVisible());

    QCOMPARE(tray_.toolTip, QString("Lexra"));
    Find<QLineEdit>(window_.get(), "WordEdit")->setText("apple");
    window_->FindFromEdit();
    QCOMPARE(tray_.toolTip, QString("Lexra: apple"));
  }

  void closeToTray_hidesOnClose_quitEnds() {
    Open("[General]\r\nCloseToTray=1\r\n");
    QVERIFY(window_->close() == false);  // refused: hidden instead
    QVERIFY(!window_->isVisible());
    QVERIFY(WatchingTimerRuns());  // still watching in the tray
    QCOMPARE(quits_, 0);
    Find<QAction>(tray_.menu, "TrayQuitAction")->trigger();
    QCOMPARE(quits_, 1);
    QVERIFY(!WatchingTimerRuns());  // closed for good
  }

  void withoutCloseToTray_orWithoutIcon_closingCloses() {
    for (const char* ini : {"[General]\r\n", "[General]\r\nTrayIcon=0\r\nCloseToTray=1\r\n"}) {
      tray_ = FakeTray();
      Open(ini);
      QCOMPARE(window_->Tray() != nullptr, tray_.shown);
      QVERIFY(window_->close());
      QVERIFY(!WatchingTimerRuns());
      window_.reset();
    }
    QVERIFY(!tray_.shown);  // "TrayIcon=0": no icon at all
  }
};

QTEST_MAIN(TrayIconTest)
#include "tray_icon_test.moc"
