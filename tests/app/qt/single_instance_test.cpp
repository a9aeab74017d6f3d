// The running window serving later starts over its local socket, a dead
// window's socket file, and a window in installed mode (files in the XDG
// places, the per-user directories made by the first write, the status
// line naming where it looked when no dictionary is found).
#include "app/single_instance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>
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
