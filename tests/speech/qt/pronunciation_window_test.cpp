// The pronunciation in F1 on the offscreen platform: the IPA line above the
// meaning of an English headword, none for an Indonesian one or with
// "ShowPronunciation=0", F5 and the translation view's menu item, and a
// machine without a sound device.
#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QtTest>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/main_window.h"
#include "speech/espeak.h"
#include "speech/qt/pronunciation_controller.h"
#include "support/fake_desktop.h"
#include "tools/pack/packed_writer.h"

namespace fs = std::filesystem;
using lexra::MainWindow;
using lexra::PronunciationController;

namespace {

std::string JoinCr(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

void WritePacked(const fs::path& path, const std::vector<std::string>& words,
                 const std::vector<std::string>& meanings) {
  QVERIFY(lexra::pack::WriteBinaryFile(
      path, lexra::pack::BuildPackedFile(JoinCr(words), JoinCr(meanings), lexra::pack::DayCount(2024, 1, 1), 10)));
}

// A machine without a sound device: every Open fails.
class NoDevice final : public lexra::AudioOutput {
 public:
  explicit NoDevice(std::atomic<int>& opens) : opens_(opens) {}
  bool Open(int) override {
    ++opens_;
    return false;
  }
  bool Write(const std::int16_t*, std::size_t) override { return false; }
  void Drain() override {}
  void Interrupt() override {}
  void Close() override {}

 private:
  std::atomic<int>& opens_;
};

}  // namespace

class PronunciationWindowTest : public QObject {
  Q_OBJECT
 private:
  fs::path dir_;
  lexra::testing::FakeDesktop desktop_;
  std::unique_ptr<MainWindow> window_;
  std::atomic<int> opens_{0};

  template <typename T>
  T* Find(const char* name) {
    return lexra::testing::Find<T>(window_.get(), name);
  }
  void Open(const std::string& ini = {}) {
    std::ofstream(dir_ / "Lexra.ini", std::ios::binary) << ini;
    window_ = std::make_unique<MainWindow>(desktop_, MainWindow::Options{dir_});
    Controller()->SetOutputFactory([this] { return std::make_unique<NoDevice>(opens_); });
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QTRY_VERIFY(window_->LoadingEnded());
  }
  PronunciationController* Controller() { return Find<PronunciationController>("PronunciationController"); }
  // Looks `word` up and waits until the IPA line has followed.
  void LookUp(const char* word) {
    QSignalSpy refreshed(Controller(), &PronunciationController::refreshed);
    auto* edit = Find<QLineEdit>("WordEdit");
    edit->setText(QString::fromLatin1(word));
    QTest::keyPress(edit, Qt::Key_Return);
    QTest::keyRelease(edit, Qt::Key_Return);
    QVERIFY(refreshed.wait(5000));
  }
  QString Status() { return Find<QLabel>("StatusLabel")->text(); }

 private slots:
  void init() {
    dir_ = fs::temp_directory_path() / ("lexra_pronunciation_test_" + std::to_string(QCoreApplication::applicationPid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WritePacked(dir_ / "DataEn.dat", {"colonel", "island", "though"}, {"kb kolonel", "kb pulau", "kkt meskipun"});
    WritePacked(dir_ / "DataId.dat", {"rumah"}, {"n. house"});
    WritePacked(dir_ / "DataPr.dat", {"rumah sakit"}, {"hospital"});
    opens_ = 0;
    // Loaded before the window, so each lookup shows its line at once.
    lexra::Espeak::Instance().Load();
  }
  void cleanup() {
    window_.reset();
    fs::remove_all(dir_);
  }

  void ipaLine_aboveTheMeaningOfEnglishHeadwordsOnly() {
    if (lexra::Espeak::Instance().Load() != lexra::EspeakStatus::Ready) QSKIP("eSpeak NG is not installed");
    Open();
    auto* view = Find<QTextEdit>("TranslationView");
    auto* label = Find<QLabel>("PronunciationLabel");
    QCOMPARE(label->parentWidget(), view->viewport());
    QVERIFY(!label->accessibleName().isEmpty());

    LookUp("colonel");
    QCOMPARE(label->text(), QString::fromUtf8("/ˈkɜːnəl/"));
    QVERIFY(label->isVisible());
    // The meaning itself is as the lookup made it; it starts below the line.
    QCOMPARE(view->toPlainText(), QStringLiteral("colonel kb kolonel"));
    QVERIFY(view->document()->rootFrame()->frameFormat().topMargin() >= label->height());
    QCOMPARE(Status(), QStringLiteral(" English word"));

    LookUp("rumah");  // Indonesian: spoken, not transcribed
    QVERIFY(!label->isVisible());
    QCOMPARE(view->document()->rootFrame()->frameFormat().topMargin(), 2.0);

    LookUp("though");
    QCOMPARE(label->text(), QString::fromUtf8("/ðəʊ/"));
    LookUp("zzz");  // not found: nothing to pronounce
    QVERIFY(!label->isVisible());
  }

  void ipaLine_offWithTheOption() {
    Open("[General]\r\nShowPronunciation=0\r\n");
    LookUp("island");
    QVERIFY(!Find<QLabel>("PronunciationLabel")->isVisible());
    QCOMPARE(Find<QTextEdit>("TranslationView")->toPlainText(), QStringLiteral("island kb pulau"));
  }

  void speech_noSoundDevice_saidOnceAndNothingElseChanges() {
    Open();
    LookUp("colonel");
    const QString ipa = Find<QLabel>("PronunciationLabel")->text();
    QTest::keyClick(window_.get(), Qt::Key_F5);
    QTRY_COMPARE(Controller()->SpeechFinished(), std::uint64_t{1});
    QTRY_VERIFY(Status() != QStringLiteral(" English word"));
    if (lexra::Espeak::Instance().Status() == lexra::EspeakStatus::Ready) {
      QCOMPARE(Status(), QStringLiteral(" no sound device for speech"));
      QCOMPARE(opens_.load(), 1);
    }

    // The next word, then F5 again: the status line is the lookup's.
    LookUp("rumah");
    QCOMPARE(Status(), QStringLiteral(" Indonesian word"));
    Find<QAction>("SpeakAction")->trigger();
    QTRY_COMPARE(Controller()->SpeechFinished(), std::uint64_t{2});
    QCoreApplication::processEvents();  // the problem, were it said again
    QCOMPARE(Status(), QStringLiteral(" Indonesian word"));
    QCOMPARE(Find<QTextEdit>("TranslationView")->toPlainText(), QStringLiteral("rumah n. house"));
    LookUp("colonel");
    QCOMPARE(Find<QLabel>("PronunciationLabel")->text(), ipa);
  }

  void contextMenu_offersSpeak() {
    Open();
    LookUp("island");
    auto* view = Find<QTextEdit>("TranslationView");
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(10, 10), view->viewport()->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(view->viewport(), &request);
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = view->findChild<QMenu*>("TranslationMenu")) != nullptr);
    // The view's own items (copy, select all) are still there.
    QVERIFY(menu->actions().size() > 2);
    QAction* speak = Find<QAction>("SpeakAction");
    QVERIFY(menu->actions().contains(speak));
    QVERIFY(speak->isEnabled());
    QCOMPARE(speak->shortcut(), QKeySequence(Qt::Key_F5));
    menu->close();
  }
};

QTEST_MAIN(PronunciationWindowTest)
#include "pronunciation_window_test.moc"
