// The history and the study list in F1, one test per key path: Alt+Left
// (and the mouse's back button, Down in the word box) over lookups from
// every source, Ctrl+D on the shown headword, and the study-list window
// opening a word; then the files across restarts, a damaged file and
// "KeepHistory" off.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/history_keeper.h"
#include "app/main_window.h"
#include "app/single_instance.h"
#include "history/history_files.h"
#include "support/fake_desktop.h"
#include "support/ini_value.h"
#include "tools/pack/packed_writer.h"

namespace fs = std::filesystem;
using lexra::HistoryKeeper;
using lexra::MainWindow;
using lexra::testing::FakeDesktop;

namespace {

class FakeClipboard final : public lexra::ClipboardReader {
 public:
  std::string Text() override { return text; }
  bool HasText() override { return !text.empty(); }
  std::string text;
};

std::string JoinCr(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

class HistoryKeysTest : public QObject {
  Q_OBJECT

  fs::path dir_;
  FakeDesktop desktop_;
  FakeClipboard clipboard_;
  std::unique_ptr<MainWindow> window_;

  template <typename T>
  T* Find(const char* name) {
    return lexra::testing::Find<T>(window_.get(), name);
  }
  QLineEdit* Edit() { return Find<QLineEdit>("WordEdit"); }
  QString Status() { return Find<QLabel>("StatusLabel")->text(); }
  QString Translation() { return Find<QTextEdit>("TranslationView")->toPlainText(); }
  HistoryKeeper& Keeper() { return window_->History(); }
  QStringList Texts() {
    QStringList out;
    for (const lexra::HistoryEntry& e : Keeper().History().Entries()) out << QString::fromStdString(e.text);
    return out;
  }

  void Open() {
    window_ = std::make_unique<MainWindow>(desktop_, MainWindow::Options{dir_, &clipboard_});
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTRY_VERIFY(window_->LoadingEnded());
  }
  void Type(const QString& text) {
    Edit()->setText(text);
    QTest::keyPress(Edit(), Qt::Key_Return);
    QTest::keyRelease(Edit(), Qt::Key_Return);
  }
  void Key(int key, Qt::KeyboardModifiers modifiers) {
    Edit()->setFocus();
    QTest::keyClick(Edit(), static_cast<Qt::Key>(key), modifiers);
  }

 private slots:
  void init() {
    dir_ = fs::temp_directory_path() /
           ("lexra_history_keys_" + std::to_string(QCoreApplication::applicationPid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const double date = lexra::pack::DayCount(2024, 1, 1);
    auto pack = [&](const char* name, const std::vector<std::string>& words,
                    const std::vector<std::string>& meanings) {
      QVERIFY(lexra::pack::WriteBinaryFile(
          dir_ / name, lexra::pack::BuildPackedFile(JoinCr(words), JoinCr(meanings), date, 1)));
    };
    pack("DataEn.dat", {"apple", "walk", "water"}, {"kb apel", "kki berjalan", "kb air"});
    pack("DataId.dat", {"air", "rumah"}, {"n. water", "n. house"});
    pack("DataPr.dat", {"rumah sakit"}, {"hospital"});
    clipboard_ = FakeClipboard();
  }
  void cleanup() {
    window_.reset();
    fs::remove_all(dir_);
  }

  // Alt+Left: every source of a found lookup enters, misses stay out, and
  // stepping looks the word up again without adding it.
  void altLeft_stepsBackThroughWhatWasFound() {
    Open();
    Type("apple");  // typed
    Type("xyzzy");  // a miss
    Find<QToolButton>("ClipboardButton")->setChecked(true);
    clipboard_.text = "walk";  // copied in another program
    window_->Watcher().ClipboardChanged();
    QTRY_COMPARE(Edit()->text(), QString("walk"));
    Find<QToolButton>("ClipboardButton")->setChecked(false);
    Type("watr");  // a miss with suggestions...
    QCOMPARE(Status(), QString(" not found - did you mean:"));
    window_->ChooseSuggestion(0);  // ...and the one chosen
    QCOMPARE(Edit()->text(), QString("water"));
    bool served = false;  // `lexra rumah` from a second start
    lexra::LookUpWhenLoaded(*window_, QStringLiteral("rumah"), [&] { served = true; });
    QTRY_VERIFY(served);
    Type("rumah");  // the same again: once
    QCOMPARE(Texts(), (QStringList{"apple", "walk", "water", "rumah"}));

    Key(Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(Edit()->text(), QString("water"));
    QCOMPARE(Translation(), QString("water kb air"));
    QCOMPARE(Status(), QString(" English word"));
    Key(Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(Edit()->text(), QString("walk"));
    Key(Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(Edit()->text(), QString("water"));
    // The mouse's back button over any part of the window.
    QTest::mouseClick(Find<QTextEdit>("TranslationView")->viewport(), Qt::BackButton);
    QCOMPARE(Edit()->text(), QString("walk"));
    QTest::mouseClick(Find<QListWidget>("WordList")->viewport(), Qt::ForwardButton);
    QCOMPARE(Edit()->text(), QString("water"));
    QCOMPARE(Texts(), (QStringList{"apple", "walk", "water", "rumah"}));

    // Down in the word box: the recent words, newest first; one picked is
    // looked up and not added.
    Key(Qt::Key_Down, Qt::NoModifier);
    QMenu& recent = Keeper().RecentMenu();
    QTRY_VERIFY(recent.isVisible());
    QStringList shown;
    for (QAction* a : recent.actions()) {
      if (a->objectName() == "RecentWordAction") shown << a->text();
    }
    QCOMPARE(shown, (QStringList{"rumah", "water", "walk", "apple"}));
    recent.actions().at(3)->trigger();
    recent.hide();
    QCOMPARE(Edit()->text(), QString("apple"));
    QCOMPARE(Translation(), QString("apple kb apel"));
    QCOMPARE(Keeper().History().Size(), 4u);

    // Written within about a second, and there at the next start.
    QTRY_VERIFY_WITH_TIMEOUT(fs::exists(dir_ / "Lexra_history.dat"), 3000);
    window_.reset();
    Open();
    QCOMPARE(Texts(), (QStringList{"apple", "walk", "water", "rumah"}));
    Key(Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(Edit()->text(), QString("rumah"));
    QCOMPARE(Translation(), QString("rumah n. house"));

    // "Clear history", where the recent words are.
    Key(Qt::Key_Down, Qt::NoModifier);
    QTRY_VERIFY(Keeper().RecentMenu().isVisible());
    Find<QAction>("ClearHistoryAction")->trigger();
    Keeper().RecentMenu().hide();
    QVERIFY(Keeper().History().Empty());
    QCOMPARE(ReadAll(dir_ / "Lexra_history.dat"), std::string("Lexra history 1\r\n"));
  }

  // Ctrl+D adds the shown headword with its direction and translation, and
  // removes it again; the translation view's menu does the same.
  void ctrlD_addsTheShownHeadwordAndAgainRemovesIt() {
    Open();
    Type("water");
    Key(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(Edit()->text(), QString("water"));  // not taken as Delete by the word box
    QCOMPARE(Keeper().Study().Size(), 1u);
    const lexra::StudyWord& w = Keeper().Study().Words().front();
    QCOMPARE(QString::fromStdString(w.headword), QString("water"));
    QCOMPARE(QString::fromStdString(w.translation), QString("kb air"));
    QVERIFY(w.language == lexra::FoundLanguage::English);
    QCOMPARE(Status(), QString(" water added to the study list"));
    QTRY_VERIFY_WITH_TIMEOUT(fs::exists(dir_ / "Lexra_study.dat"), 3000);
    QCOMPARE(
        ReadAll(dir_ / "Lexra_study.dat").substr(20).find("\ten-id\twater\tkb air\r\n") != std::string::npos,
        true);

    // The Indonesian word of the same spelling's row is another word.
    Type("air");
    QCOMPARE(Status(), QString(" Indonesian word"));
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    QApplication::sendEvent(Find<QTextEdit>("TranslationView")->viewport(), &menuEvent);
    auto* menu = Find<QMenu>("TranslationMenu");
    QAction* toggle = lexra::testing::Find<QMenu>(window_.get(), "TranslationMenu")
                          ->findChild<QAction*>(QStringLiteral("StudyToggleAction"));
    QVERIFY(toggle != nullptr);
    QCOMPARE(toggle->text(), QString("Add to study list"));
    toggle->trigger();
    menu->close();
    QCOMPARE(Keeper().Study().Size(), 2u);
    QVERIFY(Keeper().Study().Words().back().language == lexra::FoundLanguage::Indonesian);

    Type("water");
    Key(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(Keeper().Study().Size(), 1u);
    QCOMPARE(Status(), QString(" water removed from the study list"));
    // Nothing shown: nothing to add.
    Type("xyzzy");
    Key(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(Keeper().Study().Size(), 1u);
  }

  // Ctrl+L opens the study list; a click on a word looks it up in F1.
  void studyWindow_opensAWordInTheMainWindow() {
    Open();
    Type("water");
    Key(Qt::Key_D, Qt::ControlModifier);
    Type("rumah");
    Key(Qt::Key_D, Qt::ControlModifier);
    Type("apple");
    Key(Qt::Key_L, Qt::ControlModifier);
    auto* study = window_->findChild<QWidget*>(QStringLiteral("FStudy"));
    QVERIFY(study != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(study));
    auto* list = lexra::testing::Find<QTreeWidget>(study, "StudyList");
    QCOMPARE(list->topLevelItemCount(), 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->topLevelItem(1)).center());
    QCOMPARE(Edit()->text(), QString("rumah"));
    QVERIFY(Find<QRadioButton>("IdEnRadio")->isChecked());
    QCOMPARE(Translation(), QString("rumah n. house"));
    QCOMPARE(Texts(), (QStringList{"water", "rumah", "apple", "rumah"}));
    // Checked by the study list, the direction is not written as chosen.
    QCOMPARE(lexra::testing::IniValue(dir_, "Language"), std::string());
    // The keys are the main window's again: a word added there shows in the
    // open study list at once.
    QTRY_VERIFY(window_->isActiveWindow());
    Type("air");  // the direction stays Indonesian - English
    Key(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(list->topLevelItemCount(), 3);
    study->close();
  }

  void damagedHistoryFile_isSetAsideAndSaid() {
    std::ofstream(dir_ / "Lexra_history.dat", std::ios::binary) << "[General]\r\nnot a history\r\n";
    Open();
    QVERIFY2(
        Status().contains(" Lexra_history.dat was damaged (line 1): set aside as Lexra_history.dat.damaged"),
        qPrintable(Status()));
    QCOMPARE(ReadAll(dir_ / "Lexra_history.dat.damaged"), std::string("[General]\r\nnot a history\r\n"));
    Type("apple");
    Keeper().SaveNow();
    Keeper().WaitForSaves();
    QCOMPARE(lexra::LoadHistoryFile(dir_).entries.size(), 1u);
  }

  void keepHistoryOff_readsAndWritesNothing() {
    std::ofstream(dir_ / "Lexra.ini", std::ios::binary) << "[General]\r\nKeepHistory=0\r\n";
    const std::string old = "Lexra history 1\r\n1\tauto\told\r\n";
    std::ofstream(dir_ / "Lexra_history.dat", std::ios::binary) << old;
    Open();
    QVERIFY(Keeper().History().Empty());
    Type("apple");
    Type("walk");
    Key(Qt::Key_Left, Qt::AltModifier);  // this run's words still step
    QCOMPARE(Edit()->text(), QString("apple"));
    window_.reset();
    QCOMPARE(ReadAll(dir_ / "Lexra_history.dat"), old);

    // Switched on from the menu: the old history comes back under this
    // run's words, all written from then on, and the choice kept.
    Open();
    Type("water");
    Key(Qt::Key_Down, Qt::NoModifier);
    QTRY_VERIFY(Keeper().RecentMenu().isVisible());
    auto* keep = Find<QAction>("KeepHistoryAction");
    QVERIFY(!keep->isChecked());
    keep->trigger();
    Keeper().RecentMenu().hide();
    QCOMPARE(lexra::testing::IniValue(dir_, "KeepHistory"), std::string("1"));
    Keeper().SaveNow();
    Keeper().WaitForSaves();
    const std::vector<lexra::HistoryEntry> saved = lexra::LoadHistoryFile(dir_).entries;
    QCOMPARE(saved.size(), 2u);
    QCOMPARE(saved.front().text, std::string("old"));
    QCOMPARE(saved.back().text, std::string("water"));
  }
};

QTEST_MAIN(HistoryKeysTest)
#include "history_keys_test.moc"
