// FStudy on the offscreen platform, over a plain list: rows and their
// translations, a click opens the word, Remove and Delete take a word off,
// the exports written where the user chose, a failed export said.
#include "history/qt/study_list_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "history/study_export.h"
#include "skin/qt/skin_state.h"
#include "support/fake_desktop.h"

using lexra::FoundLanguage;
using lexra::StudyListWindow;
using lexra::StudyWord;
using lexra::testing::Find;

namespace {

// Hands the window the skin state that LoadSkinState(0) gives.
class TestSkin final : public lexra::SkinSource {
 public:
  const lexra::SkinState& CurrentSkin() const override { return state; }
  lexra::SkinState state = lexra::LoadSkinState(0);
};

// The main window's side: the list, and what the window asked of it.
class TestSource final : public lexra::StudyListSource {
 public:
  const lexra::StudyList& Study() const override { return list; }
  // Refreshes the window after a removal, so the window's rows follow the list the way the removal
  // test expects.
  bool RemoveStudyWord(std::size_t row) override {
    const bool removed = list.Remove(row);
    if (removed && window != nullptr) window->Refresh();
    return removed;
  }
  bool OpenStudyWord(std::size_t row) override {
    opened.push_back(row);
    return true;
  }
  lexra::StudyList list;
  std::vector<std::size_t> opened;
  // Stays null until init has made the window, so a removal before that refreshes nothing.
  StudyListWindow* window = nullptr;
};

// Reads the file's bytes whole; a file that cannot be opened reads as an empty string.
std::string ReadAll(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

class StudyListWindowTest : public QObject {
  Q_OBJECT

  TestSkin skin_;
  TestSource source_;
  StudyListWindow* window_ = nullptr;
  QTreeWidget* List() { return Find<QTreeWidget>(window_, "StudyList"); }
  QString Status() { return Find<QLabel>(window_, "StudyStatusLabel")->text(); }
  // The centre of a row's rectangle, in the viewport's coordinates, which is where the mouse
  // clicks are sent.
  QPoint RowCentre(int row) { return List()->visualItemRect(List()->topLevelItem(row)).center(); }

 private slots:
  void init() {
    // Each test starts from a fresh list of three words, in the order water, café, rumah.
    source_ = TestSource();
    for (const StudyWord& w : {StudyWord{"water", FoundLanguage::English, "kb air\r\nperairan", 1},
                               StudyWord{"caf\xE9", FoundLanguage::English, "kedai \"kopi\"", 2},
                               StudyWord{"rumah", FoundLanguage::Indonesian, "house", 3}}) {
      source_.list.Toggle(w);
    }
    window_ = new StudyListWindow(skin_, source_, nullptr);
    // Set after construction, so RemoveStudyWord can refresh this window.
    source_.window = window_;
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
  }
  // init makes a new window for each test, so each one is deleted here.
  void cleanup() { delete window_; }

  void ListsTheWordsWithTheirTranslations_InTheLookOfTheOtherWindows() {
    QCOMPARE(window_->objectName(), QString("FStudy"));
    QVERIFY(window_->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(window_->size(), QSize(360, 346));
    QCOMPARE(List()->topLevelItemCount(), 3);
    QCOMPARE(List()->topLevelItem(1)->text(0), QString::fromUtf8("caf\u00e9"));
    // The CRLF inside a translation shows as " / ".
    QCOMPARE(List()->topLevelItem(0)->text(1), QString("kb air / perairan"));
    // The tooltip joins the headword with its direction in brackets.
    QCOMPARE(List()->topLevelItem(2)->toolTip(0), QString("rumah (id-en)"));
    QCOMPARE(Status(), QString("3 words"));
    // Every named control must carry an accessible name.
    for (const char* name : {"StudyList", "StudyStatusLabel", "StudyRemoveButton", "StudyExportTsvButton",
                             "StudyExportCsvButton", "StudyCloseButton", "StudyCloseImage"}) {
      QVERIFY2(!Find<QWidget>(window_, name)->accessibleName().isEmpty(), name);
    }
  }

  void ClickOnAWord_OpensItInTheMainWindow() {
    // A click and then Return on the current row each hand that row's index to OpenStudyWord, in
    // that order.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowCentre(2));
    QCOMPARE(source_.opened, std::vector<std::size_t>{2});
    List()->setFocus();
    List()->setCurrentItem(List()->topLevelItem(0));
    QTest::keyClick(List(), Qt::Key_Return);
    QCOMPARE(source_.opened, (std::vector<std::size_t>{2, 0}));
  }

  void RemoveAndDelete_TakeTheSelectedWordOff() {
    List()->setCurrentItem(List()->topLevelItem(0));
    // Removing row 0 (water) moves café to the top.
    QTest::mouseClick(Find<QPushButton>(window_, "StudyRemoveButton"), Qt::LeftButton);
    QCOMPARE(source_.list.Size(), 2u);
    QCOMPARE(List()->topLevelItem(0)->text(0), QString::fromUtf8("caf\u00e9"));
    List()->setFocus();
    List()->setCurrentItem(List()->topLevelItem(1));
    QTest::keyClick(List(), Qt::Key_Delete);
    QCOMPARE(source_.list.Size(), 1u);
    QCOMPARE(Status(), QString("1 word"));
    // The second Delete takes off the last word, and an empty list disables the CSV export.
    QTest::keyClick(List(), Qt::Key_Delete);
    QCOMPARE(Status(), QString("0 words"));
    QVERIFY(!Find<QPushButton>(window_, "StudyExportCsvButton")->isEnabled());
  }

  void Exports_AreWrittenWhereTheUserChose_AndAFailureIsSaid() {
    QTemporaryDir dir;
    QString asked;
    QString answer = dir.filePath(QStringLiteral("cards.txt"));
    // The chooser stands in for the file dialog. It captures answer by reference, so each later
    // assignment to answer becomes the next file chosen, and an empty one is a cancel.
    window_->SetChooseFile([&](QWidget*, const QString& caption, const QString&, const QString&) {
      asked = caption;
      return answer;
    });
    QTest::mouseClick(Find<QPushButton>(window_, "StudyExportTsvButton"), Qt::LeftButton);
    QCOMPARE(asked, QString("Export cards"));
    QCOMPARE(ReadAll(answer), lexra::StudyWordsTsv(source_.list.Words()));
    // The status names the file only, not its directory.
    QCOMPARE(Status(), QString("3 words saved to cards.txt"));

    answer = dir.filePath(QStringLiteral("sheet.csv"));
    QTest::mouseClick(Find<QPushButton>(window_, "StudyExportCsvButton"), Qt::LeftButton);
    QCOMPARE(ReadAll(answer), lexra::StudyWordsCsv(source_.list.Words()));

    // A directory in the file's place: nothing written, the reason shown.
    answer = dir.path();
    // answer is now the temporary directory itself, which cannot be opened as a file.
    QTest::mouseClick(Find<QPushButton>(window_, "StudyExportCsvButton"), Qt::LeftButton);
    QVERIFY2(Status().startsWith(QStringLiteral("Not saved: ")), qPrintable(Status()));

    // Cancelled: nothing happens.
    answer.clear();
    const QString before = Status();
    QTest::mouseClick(Find<QPushButton>(window_, "StudyExportTsvButton"), Qt::LeftButton);
    QCOMPARE(Status(), before);
  }
};

// QTEST_MAIN builds the test's main, which runs each private slot between init and cleanup.
QTEST_MAIN(StudyListWindowTest)
#include "study_list_window_test.moc"
