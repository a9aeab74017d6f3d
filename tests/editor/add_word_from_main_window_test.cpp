// The add-word window as the main window opens it: one window at a time,
// brought forward by a second click, built afresh after it closed; and a
// word saved in it found by the main window's next lookup.
#include <unistd.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/main_window.h"
#include "editor/add_word_window.h"
#include "editor/fake_desktop.h"

namespace fs = std::filesystem;
using lexra::AddWordWindow;
using lexra::MainWindow;
using lexra::testing::FakeDesktop;

class AddWordFromMainWindowTest : public QObject {
  Q_OBJECT

 private:
  fs::path dir_;
  FakeDesktop desktop_;
  std::unique_ptr<MainWindow> main_;

  template <typename T>
  T* Find(QWidget* in, const char* name) {
    T* w = in->findChild<T*>(QString::fromLatin1(name));
    if (w == nullptr) qFatal("no control %s", name);
    return w;
  }
  AddWordWindow* Shown() { return main_->findChild<AddWordWindow*>("FAddWord"); }
  AddWordWindow* ClickAddWord() {
    Find<QToolButton>(main_.get(), "AddWordButton")->click();
    return Shown();
  }

 private slots:
  void init() {
    dir_ = fs::temp_directory_path() / ("lexra_addword_main_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "Lexra_en.dat", std::ios::binary) << "apple=apel\r\n";
    main_ = std::make_unique<MainWindow>(desktop_, MainWindow::Options{dir_, nullptr});
    main_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
    QTRY_VERIFY(main_->LoadingEnded());
  }
  void cleanup() {
    main_.reset();
    fs::remove_all(dir_);
  }

  void AddWordButton_OneWindowAtATime() {
    QVERIFY(Shown() == nullptr);
    QPointer<AddWordWindow> first = ClickAddWord();
    QVERIFY(first);
    QVERIFY(first->isVisible());
    QVERIFY(!first->isModal());
    QCOMPARE(first->parentWidget(), main_.get());
    auto* edit = Find<QPlainTextEdit>(first, "AddWordEdit");
    QCOMPARE(edit->toPlainText(), QString("apple=apel\n"));
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, "unsaved");

    // A second click brings the same window, its text and marks unchanged.
    QCOMPARE(ClickAddWord(), first.data());
    QCOMPARE(main_->findChildren<AddWordWindow*>().size(), 1);
    QCOMPARE(edit->toPlainText(), QString("apple=apel\nunsaved"));
    QVERIFY(first->Modified());

    // Closed, it is gone; the next click builds a fresh one on the file.
    Find<QPushButton>(first, "AddWordCloseButton")->click();
    QTRY_VERIFY(first.isNull());
    QVERIFY(desktop_.boxes.isEmpty());
    AddWordWindow* fresh = ClickAddWord();
    QVERIFY(fresh != nullptr);
    QCOMPARE(Find<QPlainTextEdit>(fresh, "AddWordEdit")->toPlainText(), QString("apple=apel\n"));
    QVERIFY(!fresh->Modified());
  }

  void SavedWord_FoundByTheNextLookup() {
    AddWordWindow* window = ClickAddWord();
    auto* edit = Find<QPlainTextEdit>(window, "AddWordEdit");
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, "Zebrafish=ikan zebra");
    Find<QPushButton>(window, "AddWordSaveButton")->click();
    QVERIFY(!window->Modified());
    QVERIFY(desktop_.boxes.isEmpty());

    // The window stays open beside the main window; the lookup reads the
    // file afresh, nothing is reloaded.
    Find<QLineEdit>(main_.get(), "WordEdit")->setText("zebrafish");
    Find<QToolButton>(main_.get(), "FindButton")->click();
    QCOMPARE(Find<QLabel>(main_.get(), "StatusLabel")->text(), QString(" English word"));
    QVERIFY2(Find<QTextEdit>(main_.get(), "TranslationView")->toPlainText().contains("ikan zebra"),
             qPrintable(Find<QTextEdit>(main_.get(), "TranslationView")->toPlainText()));
  }
};

QTEST_MAIN(AddWordFromMainWindowTest)
#include "add_word_from_main_window_test.moc"
