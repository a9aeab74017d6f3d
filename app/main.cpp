// lexra: the dictionary's main window. Finds its files as described in
// data/file_locations.h (portable mode in a directory that holds the data,
// else the installed and per-user places). One window per user and display:
// a later start raises it, has it look its WORDs up, and exits with 0.
// Exits with 0 when the window has closed, 1 without a display, 2 on bad
// usage.
#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "about/version.h"
#include "app/command_line.h"
#include "app/main_window.h"
#include "app/platform_choice.h"
#include "app/single_instance.h"
#include "app/start_lock.h"
#include "data/file_locations.h"
#include "skin/qt/desktop.h"

namespace {

// While the application is being built, Qt's complaints about the display
// are held back: when the platform cannot start, one line of ours says so
// (and the process ends with 1 instead of Qt's abort and core dump); when it
// starts, they are passed on.
QtMessageHandler previousHandler = nullptr;
std::vector<std::string> heldMessages;

void StartUpMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", lexra::kDisplayUnusable);
    std::fflush(stderr);
    std::_Exit(1);
  }
  if (context.category != nullptr && std::string(context.category).rfind("qt.qpa", 0) == 0) {
    heldMessages.push_back(message.toStdString());
    return;
  }
  if (previousHandler != nullptr) previousHandler(type, context, message);
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const lexra::LexraCommandLine line =
      lexra::ParseLexraCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!line.problem.empty()) {
    std::fprintf(stderr, "lexra: %s\n%s", line.problem.c_str(), lexra::kLexraUsage);
    return 2;
  }
  if (line.help) {
    std::fputs(lexra::kLexraUsage, stdout);
    std::fputs(("\n" + lexra::DescribeLocations(
                           lexra::ResolveFileLocations(lexra::CurrentLocationEnvironment(line.dataDir))))
                   .c_str(),
               stdout);
    return 0;
  }
  if (line.version) {
    std::fputs(lexra::VersionText("lexra").c_str(), stdout);
    return 0;
  }
  if (line.dataDir && !std::filesystem::is_directory(*line.dataDir)) {
    std::fprintf(stderr, "lexra: --data-dir %s: no such directory\n", line.dataDir->c_str());
    return 2;
  }

  if (const auto platform = lexra::PreferredQtPlatform(lexra::CurrentPlatformEnvironment())) {
    ::setenv("QT_QPA_PLATFORM", platform->c_str(), 1);
  }
  if (const auto problem = lexra::NoDisplayProblem(lexra::CurrentPlatformEnvironment(), line.platform)) {
    std::fprintf(stderr, "%s\n", problem->c_str());
    return 1;
  }
  previousHandler = qInstallMessageHandler(StartUpMessageHandler);
  QApplication app(argc, argv);
  qInstallMessageHandler(previousHandler);
  for (const std::string& m : heldMessages) qWarning("%s", m.c_str());
  QApplication::setApplicationName(QStringLiteral("Lexra"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.quorvane.lexra"));

  // A text longer than a request carries is cut the same way whichever
  // window looks it up.
  const std::string joined = Joined(line.words);
  const std::string words(lexra::CutInstanceLookup(joined));
  if (words.size() < joined.size()) {
    std::fprintf(stderr, "lexra: the text has %zu bytes, more than %zu; its first %zu bytes are looked up\n",
                 joined.size(), lexra::kMaxInstanceLookup, words.size());
  }
  // Why this start neither asks a running window nor serves later starts,
  // when it does neither although not told to (--new-instance).
  QString singleWindowOff;
  const QString socketPath = line.newInstance ? QString() : lexra::InstanceSocketPath(&singleWindowOff);
  if (!singleWindowOff.isEmpty()) {
    std::fprintf(stderr, "lexra: single-window mode is off: %s\n", singleWindowOff.toLocal8Bit().constData());
  }
  // The lock keeps two starts at the same moment from both becoming the
  // window: the second waits until the first listens, then asks it. Its
  // file is not the ".lock" of earlier versions, whose QLockFile would take
  // the empty file left here for a lock held by a live process.
  std::unique_ptr<lexra::StartLock> startLock;
  if (!socketPath.isEmpty()) {
    startLock = std::make_unique<lexra::StartLock>(
        QFile::encodeName(socketPath + QStringLiteral(".start-lock")).toStdString(), 10000);
    lexra::InstanceRequest request;
    request.raise = !line.status;
    if (!words.empty()) request.lookup = words;
    request.status = line.status;
    if (const auto status = lexra::SendToRunningInstance(socketPath, request)) {
      if (line.status) std::printf("%s\n", status->c_str());
      return 0;
    }
  }
  if (line.status) {
    // With single-window mode off the reason is already on stderr.
    if (singleWindowOff.isEmpty()) std::fprintf(stderr, "lexra: no Lexra window is open on this display\n");
    return 1;
  }

  const lexra::FileLocations files =
      lexra::ResolveFileLocations(lexra::CurrentLocationEnvironment(line.dataDir));
  lexra::SystemDesktop desktop;
  lexra::MainWindow window(desktop, {files.dataDir, nullptr}, files);
  lexra::InstanceServer server(window);
  if (!socketPath.isEmpty() && !server.Listen(socketPath)) {
    singleWindowOff = server.Problem();
    std::fprintf(stderr, "lexra: single-window mode is off: %s\n", singleWindowOff.toLocal8Bit().constData());
  }
  startLock.reset();
  window.show();
  if (!words.empty()) lexra::LookUpWhenLoaded(window, QString::fromStdString(words));
  // After the lookup, so that its status does not hide the reason.
  if (!singleWindowOff.isEmpty()) lexra::TellSingleWindowOff(window, singleWindowOff);
  QApplication::exec();
  return 0;
}
