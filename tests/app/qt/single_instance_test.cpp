// The running window serving later starts over its local socket, a dead
// window's socket file, floods of idle connections, a lost socket, and a
// window in installed mode (files in the XDG places, the per-user
// directories made by the first write, the status line naming where it
// looked when no dictionary is found).
#include "app/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <future>

#include "app/main_window.h"
#include "support/fake_desktop.h"
#include "tools/pack/packed_writer.h"

namespace fs = std::filesystem;
using lexra::MainWindow;
using lexra::testing::FakeDesktop;

namespace {

class FakeClipboard final : public lexra::ClipboardReader {
 public:
  std::string Text() override { return {}; }
  bool HasText() override { return false; }
};

void WriteEnglish(const fs::path& dir) {
  QVERIFY(lexra::pack::WriteBinaryFile(dir / "DataEn.dat",
                                       lexra::pack::BuildPackedFile("run\r\nwalk\r\n", "lari\r\nberjalan\r\n",
                                                                    lexra::pack::DayCount(2024, 1, 1), 1)));
}

// A window on the data files of `root` with the server that answers later
// starts for it; the test makes it listen.
struct ServedWindow {
  explicit ServedWindow(const fs::path& root) : window(desktop, {root, &clipboard}), server(window) {}
  FakeDesktop desktop;
  FakeClipboard clipboard;
  MainWindow window;
  lexra::InstanceServer server;
};

QString StatusOf(MainWindow& w) { return w.findChild<QLabel*>(QStringLiteral("StatusLabel"))->text(); }

// The request sent from a thread of its own, as a second process would
// send it, while this thread's event loop lets the window answer.
std::optional<std::string> Send(const QString& path, const lexra::InstanceRequest& request) {
  auto answer =
      std::async(std::launch::async, [&] { return lexra::SendToRunningInstance(path, request, 10000); });
  while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return answer.get();
}

// A socket file nobody listens on, as a killed window leaves it.
void MakeDeadSocket(const QString& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  QVERIFY(fd >= 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const QByteArray name = path.toLocal8Bit();
  std::memcpy(addr.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
  QVERIFY(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0);
  ::close(fd);
  QVERIFY(QFileInfo::exists(path));
}

// A connection to `path` that sends nothing, or -1 when the listener's
// queue is full for now (or nobody listens).
int IdleConnection(const QString& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const QByteArray name = path.toLocal8Bit();
  std::memcpy(addr.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Whether the other end has closed connection `fd`.
bool DroppedByPeer(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0) return false;
  char byte = 0;
  return (p.revents & (POLLHUP | POLLERR)) != 0 || ::recv(fd, &byte, 1, MSG_DONTWAIT) <= 0;
}

// Opens `count` idle connections to `path`, letting the window accept
// them as they come; gives up on one after 2 s of a full queue.
std::vector<int> Flood(const QString& path, int count) {
  std::vector<int> fds;
  for (int i = 0; i < count; ++i) {
    QElapsedTimer clock;
    clock.start();
    int fd = -1;
    while ((fd = IdleConnection(path)) < 0 && clock.elapsed() < 2000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    if (fd < 0) break;
    fds.push_back(fd);
    QCoreApplication::processEvents();
  }
  return fds;
}

void CloseAll(std::vector<int>& fds) {
  for (const int fd : fds) ::close(fd);
  fds.clear();
}

int OpenDescriptors() { return static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).count()) - 2; }

}  // namespace

class SingleInstanceTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    root_ = fs::path(dir_->path().toStdString());
    socketPath_ = dir_->filePath(QStringLiteral("sock"));
  }

  void aSecondStartRaisesAndLooksUpInTheRunningWindow() {
    WriteEnglish(root_);
    ServedWindow served(root_);
    QVERIFY(served.server.Listen(socketPath_));
    served.window.show();
    served.window.showMinimized();

    lexra::InstanceRequest request;
    request.raise = true;
    request.lookup = "walk";
    // Sent while the dictionaries may still be loading: the lookup waits
    // for them, then the answer comes.
    const auto answer = Send(socketPath_, request);
    QVERIFY(answer.has_value());
    QCOMPARE(QString::fromStdString(*answer), QStringLiteral(" English word"));
    QCOMPARE(served.window.findChild<QLineEdit*>(QStringLiteral("WordEdit"))->text(), QStringLiteral("walk"));
    QVERIFY(!served.window.isMinimized());

    lexra::InstanceRequest status;
    status.status = true;
    QCOMPARE(Send(socketPath_, status).value_or("none"), std::string(" English word"));

    // A second window cannot take the socket of a live one.
    MainWindow other(served.desktop, {root_, &served.clipboard});
    lexra::InstanceServer otherServer(other);
    QVERIFY(!otherServer.Listen(socketPath_));
    QVERIFY(otherServer.Problem().contains(QStringLiteral("another window answers")));
    QCOMPARE(Send(socketPath_, status).value_or("none"), std::string(" English word"));
  }

  void aMalformedRequestIsDroppedAndTheWindowKeepsServing() {
    WriteEnglish(root_);
    ServedWindow served(root_);
    QVERIFY(served.server.Listen(socketPath_));
    QLocalSocket rogue;
    rogue.connectToServer(socketPath_);
    QVERIFY(rogue.waitForConnected(1000));
    rogue.write("lexra 1\nlookup 99\nshort");
    rogue.write(QByteArray(200, 'x'));
    rogue.flush();
    QTRY_COMPARE(rogue.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(served.window.findChild<QLineEdit*>(QStringLiteral("WordEdit"))->text(), QString());
    lexra::InstanceRequest raise;
    raise.raise = true;
    QVERIFY(Send(socketPath_, raise).has_value());
  }

  // Idle connections by the hundred: the window keeps at most its cap open,
  // dropping the oldest first, drops the rest by the deadline, and answers
  // the next start at once.
  void aFloodOfIdleConnectionsNeverEndsServing() {
    WriteEnglish(root_);
    ServedWindow served(root_);
    QVERIFY(served.server.Listen(socketPath_));
    QTRY_VERIFY_WITH_TIMEOUT(served.window.LoadingEnded(), 10000);
    constexpr int kCap = lexra::InstanceServer::kMaxConnections;
    QElapsedTimer clock;
    clock.start();
    std::vector<int> flood = Flood(socketPath_, 10 * kCap);
    QCOMPARE(static_cast<int>(flood.size()), 10 * kCap);
    QTRY_COMPARE(served.server.OpenConnections(), kCap);
    if (clock.elapsed() < lexra::InstanceServer::kRequestDeadlineMs / 2) {
      // Before the deadline only the cap has dropped any: the oldest ones.
      for (std::size_t i = 0; i < flood.size(); ++i) {
        QVERIFY2(DroppedByPeer(flood[i]) == (i < flood.size() - kCap), qPrintable(QString::number(i)));
      }
    }
    lexra::InstanceRequest status;
    status.status = true;
    QCOMPARE(Send(socketPath_, status).value_or("none"), StatusOf(served.window).toStdString());
    // By the deadline every one of them is gone.
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(flood.begin(), flood.end(), DroppedByPeer),
                             3 * lexra::InstanceServer::kRequestDeadlineMs);
    QTRY_COMPARE(served.server.OpenConnections(), 0);
    CloseAll(flood);
  }

  // Out of descriptors, the system refuses a connection and Qt closes the
  // listening socket: the window makes it again once it can.
  void aSocketClosedForWantOfDescriptorsIsMadeAgain() {
    WriteEnglish(root_);
    ServedWindow served(root_);
    QVERIFY(served.server.Listen(socketPath_));
    QTRY_VERIFY_WITH_TIMEOUT(served.window.LoadingEnded(), 10000);
    rlimit saved{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = static_cast<rlim_t>(OpenDescriptors() + 8);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &low), 0);
    // The connections take every descriptor left before the window
    // accepts any, so it has none to accept one with.
    std::vector<int> flood;
    for (int fd = 0; fd >= 0 && flood.size() < 16;) {
      if ((fd = IdleConnection(socketPath_)) >= 0) flood.push_back(fd);
    }
    QVERIFY(!flood.empty());
    QTRY_VERIFY(!QFileInfo::exists(socketPath_));
    CloseAll(flood);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socketPath_), 3 * lexra::InstanceServer::kWatchMs);
    lexra::InstanceRequest status;
    status.status = true;
    QCOMPARE(Send(socketPath_, status).value_or("none"), StatusOf(served.window).toStdString());
  }

  // A socket file removed under the window is made again; when it cannot
  // be, the status line says that single-window mode is off, and once it
  // can, the window serves again.
  void aLostSocketIsMadeAgainOrTheUserIsTold() {
    WriteEnglish(root_);
    const QString runDir = dir_->filePath(QStringLiteral("run"));
    QVERIFY(QDir().mkpath(runDir));
    const QString path = runDir + QStringLiteral("/sock");
    ServedWindow served(root_);
    QVERIFY(served.server.Listen(path));
    QTRY_VERIFY_WITH_TIMEOUT(served.window.LoadingEnded(), 10000);
    lexra::InstanceRequest status;
    status.status = true;

    QVERIFY(QFile::remove(path));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(path), 3 * lexra::InstanceServer::kWatchMs);
    QCOMPARE(Send(path, status).value_or("none"), StatusOf(served.window).toStdString());

    const QString before = StatusOf(served.window);
    QVERIFY(QDir().rename(runDir, runDir + QStringLiteral("-gone")));
    QTRY_VERIFY_WITH_TIMEOUT(StatusOf(served.window).contains(QStringLiteral("single-window mode is off")),
                             3 * lexra::InstanceServer::kWatchMs);
    // The loader's outcome stays, with the reason after it.
    QVERIFY2(StatusOf(served.window)
                 .startsWith(before +
                             QStringLiteral("; single-window mode is off: it lost its socket, and its "
                                            "directory ") +
                             runDir + QStringLiteral(" does not exist")),
             qPrintable(StatusOf(served.window)));

    // Made anew but open to others, it stays unused; made private, it
    // serves again.
    QVERIFY(QDir().mkpath(runDir));
    QVERIFY(QFile::setPermissions(runDir, QFileDevice::Permissions(0x7777)));
    served.server.CheckSocket();
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(QFile::setPermissions(runDir,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(path), 3 * lexra::InstanceServer::kWatchMs);
    QVERIFY(Send(path, status).has_value());
  }

  // Told at start that single-window mode is off, the window says so once,
  // after the loader's outcome, and the next lookup's status replaces it.
  void whySingleWindowModeIsOffFollowsTheLoadersOutcome() {
    WriteEnglish(root_);
    ServedWindow served(root_);
    const QString reason = QStringLiteral(
        "no safe directory for its socket ($XDG_RUNTIME_DIR /srv may be "
        "written by others; /tmp/lexra-1 is a link)");
    lexra::TellSingleWindowOff(served.window, reason);
    QTRY_VERIFY_WITH_TIMEOUT(served.window.LoadingEnded(), 10000);
    const QString status = StatusOf(served.window);
    QVERIFY2(status.endsWith(QStringLiteral("; single-window mode is off: ") + reason), qPrintable(status));
    QVERIFY(!status.startsWith(QStringLiteral("; ")));
    auto* label = served.window.findChild<QLabel*>(QStringLiteral("StatusLabel"));
    QVERIFY(label->toolTip().contains(QStringLiteral("Single-window mode is off: ") + reason));
    served.window.findChild<QLineEdit*>(QStringLiteral("WordEdit"))->setText(QStringLiteral("walk"));
    served.window.FindFromEdit();
    QCOMPARE(StatusOf(served.window), QStringLiteral(" English word"));
  }

  void aDeadWindowsSocketNeverBlocks() {
    MakeDeadSocket(socketPath_);
    lexra::InstanceRequest raise;
    raise.raise = true;
    QVERIFY(!Send(socketPath_, raise).has_value());  // nobody answers there
    WriteEnglish(root_);
    ServedWindow served(root_);
    QVERIFY(served.server.Listen(socketPath_));
    QVERIFY(Send(socketPath_, raise).has_value());
  }

  void installedModeWritesOnlyWhenAnOptionChangesAndTellsWhereItLooked() {
    lexra::LocationEnvironment env;
    env.currentDir = root_ / "cwd";
    env.home = (root_ / "home").string();
    env.xdgDataDirs = (root_ / "share").string();
    fs::create_directories(env.currentDir);
    const lexra::FileLocations files = lexra::ResolveFileLocations(env);
    QVERIFY(!files.portable);
    QVERIFY(!files.dictionaryFound);

    FakeDesktop desktop;
    FakeClipboard clipboard;
    MainWindow window(desktop, {files.dataDir, &clipboard}, files);
    window.show();
    QTRY_VERIFY(window.LoadingEnded());
    QCOMPARE(StatusOf(window), QString::fromStdString(" No dictionary found; looked in " +
                                                      (root_ / "share" / "lexra").string()));
    // Start-up read the settings and made nothing.
    QVERIFY(!fs::exists(root_ / "home"));
    window.findChild<QToolButton*>(QStringLiteral("ContainButton"))->click();
    QVERIFY(fs::exists(root_ / "home" / ".config" / "lexra" / "Lexra.ini"));
    QVERIFY(!fs::exists(root_ / "home" / ".local"));
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  fs::path root_;
  QString socketPath_;
};

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
