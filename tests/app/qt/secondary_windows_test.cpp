// The options and about windows opened from F1's buttons: modal, built
// afresh at each click, reading and changing the main window's state.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/main_window.h"
#include "skin/qt/title_widgets.h"
#include "support/fake_desktop.h"
#include "tools/pack/packed_writer.h"

namespace fs = std::filesystem;
using lexra::MainWindow;
using lexra::testing::FakeDesktop;
using lexra::testing::Find;

namespace {

// Reads the whole file in binary. A missing file gives an empty string, so the find checks fail
// instead of throwing.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sends a left press and then a release at (8, 8), a point inside the named TitleImage found in
// window.
void ClickImage(QWidget* window, const char* name) {
  auto* image = Find<lexra::TitleImage>(window, name);
  QTest::mousePress(image, Qt::LeftButton, {}, QPoint(8, 8));
  QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(8, 8));
}

}  // namespace

// Each test runs in a fresh temporary directory, and init writes a two-entry English data file
// there. Open builds the main window on that directory, and cleanup tears it down.
class SecondaryWindowsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> tmp_;
  fs::path dir_;
  // The fake desktop is built with openUrlAnswer set to true.
  FakeDesktop desktop_{/*openUrlAnswer=*/true};
  std::unique_ptr<MainWindow> window_;

  // Waits until the window is exposed and loading has ended, so every test starts from loaded
  // dictionaries.
  void Open() {
    window_ = std::make_unique<MainWindow>(desktop_, MainWindow::Options{dir_, nullptr});
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QTRY_VERIFY(window_->LoadingEnded());
  }

  // Clicks `button` of F1; `inModal` runs inside the modal window it opens,
  // which it must close. Returns how many modal windows ran.
  int ClickAndHandle(const char* button, const QString& expectedWindow, const std::function<void(QWidget*)>& inModal) {
    int ran = 0;
    // The timer is queued before the click and fires inside the modal window's own event loop. The
    // click does not return until that modal closes, so the by-reference captures stay valid and
    // ran is final afterwards.
    QTimer::singleShot(0, this, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      // A failing QVERIFY or QCOMPARE here only returns from the lambda, so ran stays 0 and the
      // caller's comparison with 1 reports it.
      QVERIFY(modal != nullptr);
      QCOMPARE(modal->objectName(), expectedWindow);
      QCOMPARE(modal->parentWidget(), static_cast<QWidget*>(window_.get()));
      ++ran;
      inModal(modal);
    });
    QTest::mouseClick(Find<QToolButton>(window_.get(), button), Qt::LeftButton);
    return ran;
  }

 private slots:
  void init() {
    tmp_ = std::make_unique<QTemporaryDir>();
    dir_ = fs::path(tmp_->path().toStdString());
    const double date = lexra::pack::DayCount(2005, 3, 15);
    QVERIFY(lexra::pack::WriteBinaryFile(dir_ / "DataEn.dat",
                                         lexra::pack::BuildPackedFile("apple\r\nwalk\r\n", "apel\r\njalan\r\n", date, 1)));
  }
  void cleanup() {
    // The window is destroyed before the temporary directory that holds its files.
    window_.reset();
    tmp_.reset();
  }

  void OptionsButton_TwoClicks_TwoFreshWindowsFromTheCurrentSettings() {
    Open();
    QStringList seen;
    QCOMPARE(ClickAndHandle("OptionsButton", "F2",
                            [&](QWidget* f2) {
                              auto* edit = Find<QLineEdit>(f2, "MaxContainEdit");
                              seen << edit->text();
                              edit->setText("500");
                              QTest::mouseClick(Find<QPushButton>(f2, "OptionsSaveButton"), Qt::LeftButton);
                            }),
             1);
    // Saved: the file keeps 500, the main window works with 100.
    QVERIFY(ReadFile(dir_ / "Lexra.ini").find("MaxContainTexts=500") != std::string::npos);
    // Saving 500 writes it to the file, yet the window's setting reads 100.
    QCOMPARE(int(window_->CurrentSettings().MaxContainTexts), 100);
    QCOMPARE(ClickAndHandle("OptionsButton", "F2",
                            [&](QWidget* f2) {
                              seen << Find<QLineEdit>(f2, "MaxContainEdit")->text();
                              ClickImage(f2, "OptionsCloseImage");
                            }),
             1);
    // The first window showed the start value 10 and the second showed 100. Each opening therefore
    // reads the main window's current settings, not the file.
    QCOMPARE(seen, (QStringList{"10", "100"}));
    // Neither closed F2 survives as a top-level window, so each click builds a new one.
    for (const QWidget* top : QApplication::topLevelWidgets()) QVERIFY(top->objectName() != "F2");
  }

  void OptionsWindow_SkinAndOpacity_ReachTheMainWindowAtOnce() {
    Open();
    ClickAndHandle("OptionsButton", "F2", [&](QWidget* f2) {
      Find<QComboBox>(f2, "SkinCombo")->setCurrentIndex(1);  // "Corona"
      auto* alpha = Find<QLineEdit>(f2, "AlphaBlendEdit");
      alpha->setText("128");
      // Typing the alpha value changes the main window's opacity at once, while F2 is still open:
      // 128 of 255.
      QCOMPARE(qRound(window_->windowOpacity() * 255), 128);
      ClickImage(f2, "OptionsCloseImage");
    });
    QCOMPARE(window_->CurrentSkin().index, 1);
    QVERIFY(ReadFile(dir_ / "Lexra.ini").find("Skin=1") != std::string::npos);
    // Closed without saving: the preview stays until the next opening.
    QCOMPARE(qRound(window_->windowOpacity() * 255), 128);
    ClickAndHandle("OptionsButton", "F2", [&](QWidget* f2) { ClickImage(f2, "OptionsCloseImage"); });
    // Opening again and closing without a change brings the opacity back to full.
    QCOMPARE(window_->windowOpacity(), 1.0);
  }

  void OptionsWindow_ReopenedAfterASkinPick_ShowsTheSkinInUse() {
    Open();
    ClickAndHandle("OptionsButton", "F2", [&](QWidget* f2) {
      Find<QComboBox>(f2, "SkinCombo")->setCurrentIndex(1);  // "Corona"
      ClickImage(f2, "OptionsCloseImage");
    });
    int shown = -1;
    ClickAndHandle("OptionsButton", "F2", [&](QWidget* f2) {
      auto* combo = Find<QComboBox>(f2, "SkinCombo");
      // The reopened window shows skin 1, the one picked before. The Down key then moves the
      // selection to 2, which is applied and written to Lexra.ini.
      shown = combo->currentIndex();
      // One arrow key moves on to the next skin, which is applied and stored.
      combo->setFocus();
      QTest::keyClick(combo, Qt::Key_Down);
      ClickImage(f2, "OptionsCloseImage");
    });
    QCOMPARE(shown, 1);
    QCOMPARE(window_->CurrentSkin().index, 2);
    QVERIFY(ReadFile(dir_ / "Lexra.ini").find("Skin=2") != std::string::npos);
  }

  void OptionsWindow_StoredSkinOutsideTheTable_NoSelection() {
    // The stored skin index 20 lies outside the combo's entries.
    std::ofstream(dir_ / "Lexra.ini", std::ios::binary) << "[General]\r\nSkin=20\r\n";
    Open();
    int shown = 0;
    ClickAndHandle("OptionsButton", "F2", [&](QWidget* f2) {
      shown = Find<QComboBox>(f2, "SkinCombo")->currentIndex();
      ClickImage(f2, "OptionsCloseImage");
    });
    // An out-of-range stored skin leaves the combo with no current item, index -1.
    QCOMPARE(shown, -1);
  }

  void AboutButton_Click_ShowsTheLoadedCountsAndDates() {
    Open();
    QString statistics;
    QCOMPARE(ClickAndHandle("AboutButton", "F3",
                            [&](QWidget* f3) {
                              statistics = Find<QLabel>(f3, "StatisticsLabel")->text();
                              ClickImage(f3, "AboutCloseImage");
                            }),
             1);
    // Only DataEn.dat exists, with its two entries. The other two dictionaries report 0 entries
    // and no date.
    QCOMPARE(statistics, QStringLiteral("English-Indonesian : 2 [Oct. 2005]\n"
                                        "Indonesian-English : 0 [no date]\n"
                                        "Phrase : 0 [no date]"));
    // The about window, like the options window, does not remain once it is closed.
    for (const QWidget* top : QApplication::topLevelWidgets()) QVERIFY(top->objectName() != "F3");
  }
};

// Builds the main function that creates the application and runs each private slot, with init and
// cleanup around each one. The moc include supplies the Q_OBJECT code for this class, which is
// declared in this source file.
QTEST_MAIN(SecondaryWindowsTest)
#include "secondary_windows_test.moc"
