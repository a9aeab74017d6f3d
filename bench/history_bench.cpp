// Timings of the history and the study list in the main window, run in a
// directory holding the packed files (bench/history_bench.sh prepares it
// and starts this on Xvfb):
//   - saving a history of 1,000 entries: what the window's thread pays (the
//     file's text, handed to the saver's thread) and the atomic write there
//     (write, flush to disk, rename), median of 50;
//   - what a found lookup adds on its own path (recording the entry and
//     starting the save timer), median of 1,000;
//   - Alt+Left: the key's handler (HistoryKeeper::GoBack, and GoForward for
//     Alt+Right) until the earlier word's answer is in the views, alone and
//     with a synchronous repaint, median of 50 steps back and forth over the
//     words given as arguments;
//   - a burst of lookups, as fast as they come, for 3 s: how many times the
//     files were written.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/history_keeper.h"
#include "app/main_window.h"
#include "history/history_files.h"
#include "history/list_file_saver.h"
#include "skin/qt/desktop.h"

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);

  // Saving 1,000 entries of the lengths real lookups have.
  {
    std::vector<lexra::HistoryEntry> entries;
    for (int i = 0; i < 1000; ++i) {
      entries.push_back({"word" + std::to_string(i * 7919 % 100000) + (i % 3 == 0 ? " phrase" : ""),
                         i % 2 == 0 ? lexra::LookupDirection::Automatic : lexra::LookupDirection::EnId,
                         1765000000 + i});
    }
    QTemporaryDir dir;
    const std::filesystem::path path = dir.path().toStdString();
    std::vector<double> handOver, write, direct;
    std::size_t bytes = 0;
    lexra::ListFileSaver saver(path, lexra::MissingDirectory::Fail);
    for (int run = 0; run < 50; ++run) {
      // What the window's thread pays: the text, handed to the saver.
      QElapsedTimer t;
      t.start();
      std::string file = lexra::HistoryFileText(entries);
      bytes = file.size();
      saver.Save(std::string(lexra::kHistoryFileName), std::move(file));
      handOver.push_back(Ms(t));
      // What the saver's thread pays: the atomic write with its flush.
      saver.Flush();
      write.push_back(Ms(t));
    }
    std::printf(
        "save_1000_entries_ms window_thread %.3f (max %.3f) saver_thread_write %.2f (max %.2f, %zu bytes)\n",
        Median(handOver), *std::max_element(handOver.begin(), handOver.end()), Median(write),
        *std::max_element(write.begin(), write.end()), bytes);
  }

  lexra::SystemDesktop desktop;
  lexra::MainWindow window(desktop, {std::filesystem::current_path(), nullptr});
  window.show();
  QElapsedTimer wait;
  wait.start();
  while (!window.LoadingEnded() && wait.elapsed() < 120000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  window.activateWindow();
  QCoreApplication::processEvents();
  auto* edit = window.findChild<QLineEdit*>("WordEdit");
  lexra::HistoryKeeper& history = window.History();

  // The lookup's own share: recording a found word.
  {
    std::vector<double> record;
    for (int i = 0; i < 1000; ++i) {
      edit->setText(QString::fromLatin1("w%1").arg(i));
      QElapsedTimer t;
      t.start();
      history.LookupEnded(true);
      record.push_back(Ms(t));
    }
    std::printf("record_found_lookup_ms %.4f\n", Median(record));
  }

  // Alt+Left and Alt+Right over the words given.
  for (int a = 1; a < argc; ++a) {
    edit->setText(QString::fromLocal8Bit(argv[a]));
    window.FindFromEdit();
  }
  std::vector<double> handler, painted;
  for (int run = 0; run < 50; ++run) {
    const bool back = (run / (argc - 2 > 0 ? argc - 2 : 1)) % 2 == 0;
    QElapsedTimer t;
    t.start();
    const bool stepped = back ? history.GoBack() : history.GoForward();
    handler.push_back(Ms(t));
    window.repaint();
    painted.push_back(Ms(t));
    if (!stepped) {
      handler.pop_back();
      painted.pop_back();
    }
    QCoreApplication::processEvents();
  }
  std::printf("step_back_ms handler %.2f with_repaint %.2f (%zu steps, shows '%s')\n", Median(handler),
              Median(painted), handler.size(), edit->text().toUtf8().constData());

  // A burst: found lookups as fast as they come, for 3 s.
  history.SaveNow();
  const std::uint64_t before = history.Writes();
  QElapsedTimer burst;
  burst.start();
  int lookups = 0;
  while (burst.elapsed() < 3000) {
    edit->setText(QString::fromLocal8Bit(argv[1 + lookups % std::max(1, argc - 1)]));
    window.FindFromEdit();
    ++lookups;
    QCoreApplication::processEvents();
  }
  std::printf("burst_3s lookups %d file_writes %llu\n", lookups,
              static_cast<unsigned long long>(history.Writes() - before));
  return 0;
}
