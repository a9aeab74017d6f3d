// Timings of the main window in one process, run in a directory holding the
// packed files (bench/measure_window.sh prepares it and starts this on Xvfb):
//   - from process start to the first painted frame, and to the end of
//     loading (" OK" or the failures on the status line); the start is
//     LEXRA_BENCH_T0_NS (CLOCK_REALTIME nanoseconds taken just before exec),
//     else the moment main() runs;
//   - from the release of Enter in WordEdit to the filled, formatted views,
//     for each word given as an argument: the handler alone, and the handler
//     plus a synchronous repaint of the window, and the handler plus the
//     IPA line of an English headword (its refresh runs once the handler's
//     changes are made) plus the repaint (median of 50 runs).
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/main_window.h"
#include "speech/espeak.h"
#include "speech/qt/pronunciation_controller.h"
#include "skin/qt/desktop.h"

namespace {

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

class FirstPaint : public QObject {
 public:
  std::int64_t at = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    // The whole window is painted and flushed before the event loop runs
    // the zero timer.
    if (event->type() == QEvent::Paint && at == 0) QTimer::singleShot(0, [this] { at = NowNs(); });
    return false;
  }
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const char* t0Env = std::getenv("LEXRA_BENCH_T0_NS");
  const std::int64_t t0 = t0Env != nullptr ? std::atoll(t0Env) : NowNs();
  const std::int64_t atMain = NowNs();
  QApplication app(argc, argv);
  const std::int64_t atApp = NowNs();
  lexra::SystemDesktop desktop;
  lexra::MainWindow window(desktop, {std::filesystem::current_path(), nullptr});
  const std::int64_t atWindow = NowNs();
  FirstPaint paint;
  window.installEventFilter(&paint);
  std::int64_t loaded = 0;
  QObject::connect(&window, &lexra::MainWindow::loadingFinished, [&] { loaded = NowNs(); });
  window.show();
  QElapsedTimer wait;
  wait.start();
  while ((paint.at == 0 || loaded == 0) && wait.elapsed() < 120000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  std::printf("main_ms %.1f application_ms %.1f window_built_ms %.1f\n", (atMain - t0) / 1e6,
              (atApp - t0) / 1e6, (atWindow - t0) / 1e6);
  std::printf("first_paint_ms %.1f\n", (paint.at - t0) / 1e6);
  std::printf("loaded_ms %.1f\n", (loaded - t0) / 1e6);
  std::printf("status '%s'\n",
              window.findChild<QWidget*>("StatusLabel")->property("text").toString().toUtf8().constData());

  auto* edit = window.findChild<QLineEdit*>("WordEdit");
  auto* list = window.findChild<QListWidget*>("WordList");
  // eSpeak NG loads in the background once loading has ended; the lookups
  // below are timed once it is there, as a user's first word would find it.
  auto* pronunciation = window.findChild<lexra::PronunciationController*>("PronunciationController");
  int refreshes = 0;
  QObject::connect(pronunciation, &lexra::PronunciationController::refreshed, [&refreshes] { ++refreshes; });
  QElapsedTimer espeakWait;
  espeakWait.start();
  while (lexra::Espeak::Instance().Status() == lexra::EspeakStatus::NotLoaded && espeakWait.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  std::printf("espeak_ready_after_loaded_ms %.1f\n", (NowNs() - loaded) / 1e6);
  for (int a = 1; a < argc; ++a) {
    std::vector<double> handler, painted, withIpa;
    for (int run = 0; run < 50; ++run) {
      edit->setText(QString::fromLocal8Bit(argv[a]));
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      QCoreApplication::sendEvent(edit, &press);
      QElapsedTimer t;
      t.start();
      QCoreApplication::sendEvent(edit, &release);
      handler.push_back(t.nsecsElapsed() / 1e6);
      window.repaint();
      painted.push_back(t.nsecsElapsed() / 1e6);
      QCoreApplication::processEvents();
      // Again, up to the IPA line drawn.
      edit->setText(QString::fromLocal8Bit(argv[a]));
      QCoreApplication::sendEvent(edit, &press);
      const int before = refreshes;
      QElapsedTimer u;
      u.start();
      QCoreApplication::sendEvent(edit, &release);
      while (refreshes == before && u.elapsed() < 1000) QCoreApplication::processEvents();
      window.repaint();
      withIpa.push_back(u.nsecsElapsed() / 1e6);
      QCoreApplication::processEvents();
    }
    auto* line = window.findChild<QWidget*>("PronunciationLabel");
    std::printf("enter_%s_ms handler %.2f with_repaint %.2f with_ipa_and_repaint %.2f (rows %d, ipa '%s', status '%s')\n",
                argv[a], Median(handler), Median(painted), Median(withIpa), list->count(),
                line->isVisible() ? line->property("text").toString().toUtf8().constData() : "",
                window.findChild<QWidget*>("StatusLabel")->property("text").toString().toUtf8().constData());
  }
  return 0;
}
