// What each step that runs before the window's first frame costs, one by
// one, in the order lexra runs them: run on a virtual X server (Xvfb) from
// a directory holding the packed files and a "Lexra.ini"
// (bench/startup_steps.sh prepares it). Each step is timed on its own,
// the first time (as a start meets it) and as the median of 20 more runs:
//   one_window_check   the socket's path, the start lock, asking a window
//                      that is not there (what every first start does),
//                      then each part, and the QLockFile the lock was
//                      before;
//   selection_reader   X11Selections::Connect: the selection reader's own
//                      X connection and its set-up, then closing it;
//   accessibility      the factory of the custom controls' accessible
//                      interfaces and the accessible tree of a built window;
//   settings_read      opening and reading "Lexra.ini";
//   window_built       constructing the whole main window (which does the
//                      last three among other things), for scale.
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "app/main_window.h"
#include "app/single_instance.h"
#include "app/start_lock.h"
#include "app/x11_selections.h"
#include "settings/settings_file.h"
#include "skin/qt/accessibility.h"
#include "skin/qt/desktop.h"

namespace {

double TimeMs(const std::function<void()>& step) {
  QElapsedTimer t;
  t.start();
  step();
  return t.nsecsElapsed() / 1e6;
}

void Measure(const char* name, const std::function<void()>& step) {
  const double first = TimeMs(step);
  std::vector<double> again;
  for (int i = 0; i < 20; ++i) again.push_back(TimeMs(step));
  std::sort(again.begin(), again.end());
  std::printf("%-18s first %7.3f ms   then median %7.3f ms\n", name, first, again[again.size() / 2]);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::filesystem::path dir = std::filesystem::current_path();
  Measure("one_window_check", [] {
    const QString path = lexra::InstanceSocketPath();
    if (path.isEmpty()) return;
    const lexra::StartLock lock(QFile::encodeName(path + QStringLiteral(".start-lock")).toStdString(), 10000);
    lexra::InstanceRequest request;
    request.raise = true;
    (void)lexra::SendToRunningInstance(path, request);
  });
  // Its parts.
  Measure("  socket_path", [] { (void)lexra::InstanceSocketPath(); });
  const QString socketPath = lexra::InstanceSocketPath();
  Measure("  start_lock", [&socketPath] {
    const lexra::StartLock lock(QFile::encodeName(socketPath + QStringLiteral(".start-lock")).toStdString(), 10000);
  });
  // The lock as it was taken before: QLockFile writes its file and flushes
  // it to disk.
  Measure("  (QLockFile)", [&socketPath] {
    QLockFile lock(socketPath + QStringLiteral(".lock2"));
    lock.tryLock(10000);
  });
  Measure("  ask_window", [&socketPath] {
    lexra::InstanceRequest request;
    request.raise = true;
    (void)lexra::SendToRunningInstance(socketPath, request);
  });
  Measure("selection_reader", [] { (void)lexra::X11Selections::Connect(); });
  Measure("settings_read", [&dir] {
    lexra::SettingsFile file = lexra::OpenSettings(dir);
    lexra::Settings settings;
    lexra::ReadSettings(file, settings);
  });
  lexra::SystemDesktop desktop;
  // The first window built pays for what Qt sets up once (fonts, style).
  Measure("window_built", [&desktop, &dir] { lexra::MainWindow window(desktop, {dir, nullptr}); });
  lexra::MainWindow window(desktop, {dir, nullptr});
  Measure("accessibility", [&window] {
    lexra::InstallAccessibleFactory();
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&window);
    std::function<void(QAccessibleInterface*)> walk = [&walk](QAccessibleInterface* node) {
      if (node == nullptr) return;
      (void)node->text(QAccessible::Name);
      for (int i = 0; i < node->childCount(); ++i) walk(node->child(i));
    };
    walk(root);
  });
  return 0;
}
