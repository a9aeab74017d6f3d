/*
 * Keeps one window per user and display. The first start listens on a local socket, and each later
 * start sends its request there and waits for the status text as the answer. InstanceServer feeds
 * each connection's bytes to an InstanceRequestParser. Once a request is complete, it raises the
 * window or looks a word up after loading, then answers. A coarse timer makes the socket again if
 * its file is removed or replaced, and SendToRunningInstance is the client side.
 */
#include "app/single_instance.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/main_window.h"

namespace lexra {
namespace {

std::string UserName() {
  struct passwd pw {};
  struct passwd* found = nullptr;
  // The buffer has a fixed size of 16384 bytes. If getpwuid_r fails or finds no entry, the numeric
  // user id serves as the name.
  std::vector<char> buffer(16384);
  if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr) {
    return found->pw_name;
  }
  return std::to_string(::getuid());
}

QString StatusText(MainWindow& window) {
  const auto* status = window.findChild<QLabel*>(QStringLiteral("StatusLabel"));
  return status != nullptr ? status->text() : QString();
}

// Runs `run` at once when the window's loader has ended, else once its
// outcome is on the status line.
void WhenLoaded(MainWindow& window, std::function<void()> run) {
  if (window.LoadingEnded()) {
    run();
    return;
  }
  // The connection lives in a shared_ptr that the lambda copies, so the lambda can disconnect
  // itself and runs only once.
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = QObject::connect(&window, &MainWindow::loadingFinished, &window, [run, connection] {
    QObject::disconnect(*connection);
    run();
  });
}

}  // namespace

QString InstanceSocketPath(QString* whyNone) {
  const QString platform = QGuiApplication::platformName();
  QByteArray display;
  // The display part of the socket name is DISPLAY under xcb and WAYLAND_DISPLAY (wayland-0 when
  // empty) under Wayland. Any other platform uses its own name.
  if (platform == QLatin1String("xcb")) {
    display = qgetenv("DISPLAY");
  } else if (platform.startsWith(QLatin1String("wayland"))) {
    display = qgetenv("WAYLAND_DISPLAY");
    if (display.isEmpty()) display = "wayland-0";
  } else {
    display = platform.toUtf8();
  }
  const InstanceRuntimeDirChoice choice = InstanceRuntimeDir(qgetenv("XDG_RUNTIME_DIR").toStdString(),
                                                             QDir::tempPath().toStdString(), ::getuid());
  // Without a usable runtime directory the path is empty, and whyNone, when given, receives the
  // reason.
  if (!choice.dir) {
    if (whyNone != nullptr) *whyNone = QString::fromStdString(NoInstanceDirReason(choice));
    return {};
  }
  return QString::fromStdString(*choice.dir + "/" + InstanceSocketName(UserName(), display.toStdString()));
}

void LookUpWhenLoaded(MainWindow& window, const QString& text, std::function<void()> done) {
  // The window may be gone by the time loading ends, and the QPointer then skips the lookup. done
  // still runs, so the caller always gets its answer.
  QPointer<MainWindow> w(&window);
  WhenLoaded(window, [w, text, done] {
    if (w) {
      if (auto* edit = w->findChild<QLineEdit*>(QStringLiteral("WordEdit"))) edit->setText(text);
      w->FindFromEdit();
    }
    if (done) done();
  });
}

void TellSingleWindowOff(MainWindow& window, const QString& reason) {
  QPointer<MainWindow> w(&window);
  WhenLoaded(window, [w, reason] {
    auto* status = w ? w->findChild<QLabel*>(QStringLiteral("StatusLabel")) : nullptr;
    if (status == nullptr) return;
    // Appends to what the loader left on the status line and its tooltip instead of replacing it,
    // with a newline between tooltip entries.
    status->setText(status->text() + QStringLiteral("; single-window mode is off: ") + reason);
    const QString hint = status->toolTip();
    status->setToolTip(hint + (hint.isEmpty() ? QString() : QStringLiteral("\n")) +
                       QStringLiteral("Single-window mode is off: ") + reason);
  });
}

struct InstanceServer::Connection {
  QLocalSocket* socket = nullptr;
  InstanceRequestParser parser;
};

InstanceServer::InstanceServer(MainWindow& window, QObject* parent)
    : QObject(parent), window_(window), server_(new QLocalServer(this)), watch_(new QTimer(this)) {
  // UserAccessOption restricts the socket to the user who created it.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &InstanceServer::OnConnection);
  watch_->setInterval(kWatchMs);
  watch_->setTimerType(Qt::VeryCoarseTimer);
  connect(watch_, &QTimer::timeout, this, &InstanceServer::CheckSocket);
}

InstanceServer::~InstanceServer() {
  // The sockets go with the server; their handlers must not run into a
  // half-destroyed object.
  for (const auto& c : connections_) QObject::disconnect(c->socket, nullptr, this, nullptr);
}

bool InstanceServer::Listen(const QString& path) {
  path_ = path;
  told_ = false;
  if (path.isEmpty()) {
    problem_ = QStringLiteral("no place for its socket");
    return false;
  }
  if (!MakeSocket()) return false;
  watch_->start();
  return true;
}

bool InstanceServer::MakeSocket() {
  // The directory may have been removed and made anew by someone else.
  const QString dir = QFileInfo(path_).absolutePath();
  if (const std::string why = InstanceDirProblem(QFile::encodeName(dir).toStdString(), ::getuid());
      !why.empty()) {
    problem_ = QStringLiteral("its directory ") + dir + QStringLiteral(" ") + QString::fromStdString(why);
    return false;
  }
  // Someone answering there means a live window, whose socket must stay
  // (Qt would put the new one in its place); a file nobody answers on is a
  // dead window's leftover and goes.
  QLocalSocket probe;
  probe.connectToServer(path_);
  if (probe.waitForConnected(1000)) {
    problem_ = QStringLiteral("another window answers on ") + path_;
    return false;
  }
  probe.abort();
  if (server_->isListening()) server_->close();
  // removeServer deletes any leftover file at the path so that listen can bind it.
  QLocalServer::removeServer(path_);
  if (!server_->listen(path_)) {
    // Qt's text names its own call ("QLocalServer::listen: ...").
    QString detail = server_->errorString();
    detail.remove(QStringLiteral("QLocalServer::listen: "));
    problem_ = QStringLiteral("its socket ") + path_ + QStringLiteral(" cannot be made (") + detail +
               QStringLiteral(")");
    return false;
  }
  struct stat st {};
  const QByteArray name = QFile::encodeName(path_);
  // The device and inode identify the socket file this server made, and CheckSocket compares them
  // later to notice a replacement.
  if (::lstat(name.constData(), &st) == 0) {
    device_ = st.st_dev;
    inode_ = st.st_ino;
  }
  problem_.clear();
  return true;
}

void InstanceServer::CheckSocket() {
  if (path_.isEmpty()) return;
  struct stat st {};
  const QByteArray name = QFile::encodeName(path_);
  // The socket stands while the server listens and the path is still a socket with the same device
  // and inode. A file that was removed or swapped fails this test and gets made again.
  if (server_->isListening() && ::lstat(name.constData(), &st) == 0 && S_ISSOCK(st.st_mode) &&
      st.st_dev == device_ && st.st_ino == inode_) {
    return;
  }
  if (MakeSocket()) {
    told_ = false;
    return;
  }
  if (problem_.startsWith(QStringLiteral("another window"))) {
    // It serves the later starts now; this window leaves the name to it.
    watch_->stop();
    return;
  }
  // Other failures are reported once until a remake succeeds, while the timer keeps retrying on
  // each tick.
  if (!told_) {
    told_ = true;
    TellSingleWindowOff(window_, QStringLiteral("it lost its socket, and ") + problem_);
  }
}

QString InstanceServer::Path() const { return server_->fullServerName(); }

void InstanceServer::OnConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) Serve(socket);
}

void InstanceServer::Drop(QLocalSocket* socket) {
  // Removing the entry releases the Connection, so the weak_ptrs held by its lambdas no longer
  // lock.
  connections_.remove_if([socket](const std::shared_ptr<Connection>& c) { return c->socket == socket; });
  QObject::disconnect(socket, nullptr, this, nullptr);
  socket->abort();
  socket->deleteLater();
}

void InstanceServer::Serve(QLocalSocket* socket) {
  if (connections_.size() >= static_cast<std::size_t>(kMaxConnections)) {
    // The oldest connection still waiting for its request makes room; when
    // every one has sent its request, the new one is refused.
    const auto idle = std::find_if(connections_.begin(), connections_.end(), [](const auto& c) {
      return c->parser.state() == InstanceRequestParser::State::NeedMore;
    });
    if (idle == connections_.end()) {
      socket->abort();
      socket->deleteLater();
      return;
    }
    Drop((*idle)->socket);
  }
  auto connection = std::make_shared<Connection>();
  connection->socket = socket;
  connections_.push_back(connection);
  // The lambdas hold only a weak_ptr, so a dropped connection's readyRead or deadline does
  // nothing.
  const std::weak_ptr<Connection> weak = connection;
  // A peer that hangs up deletes the socket, and its destroyed signal then removes the entry.
  connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  connect(socket, &QObject::destroyed, this, [this, socket] {
    connections_.remove_if([socket](const std::shared_ptr<Connection>& c) { return c->socket == socket; });
  });
  connect(socket, &QLocalSocket::readyRead, this, [this, weak] {
    if (const auto c = weak.lock()) Read(*c);
  });
  QTimer::singleShot(kRequestDeadlineMs, socket, [this, weak] {
    const auto c = weak.lock();
    if (!c) return;
    Read(*c);  // what has arrived meanwhile still counts
    if (c->parser.state() == InstanceRequestParser::State::NeedMore) Drop(c->socket);
  });
}

void InstanceServer::Read(Connection& connection) {
  QLocalSocket* socket = connection.socket;
  const QByteArray bytes = socket->readAll();
  if (bytes.isEmpty()) return;
  const auto state =
      connection.parser.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (state == InstanceRequestParser::State::Bad) {
    Drop(socket);
    return;
  }
  if (state != InstanceRequestParser::State::Done) return;
  // The answer may run later, after loading. The QPointers make it do nothing if the socket or the
  // window is gone by then.
  QPointer<QLocalSocket> guard(socket);
  QPointer<MainWindow> window(&window_);
  auto answer = [guard, window] {
    if (!guard || !window) return;
    guard->write(QByteArray::fromStdString(EncodeInstanceAnswer(StatusText(*window).toStdString())));
    guard->flush();
    // Writing, flushing and disconnecting end the exchange, and the disconnected signal then
    // deletes the socket.
    guard->disconnectFromServer();
  };
  const InstanceRequest& request = connection.parser.request();
  if (request.raise) {
    if (window_.isMinimized()) window_.showNormal();
    window_.show();
    window_.raise();
    window_.activateWindow();
  }
  if (request.lookup) {
    // With a word, the answer waits until the lookup has run after loading; otherwise it goes out
    // at once.
    LookUpWhenLoaded(window_, QString::fromStdString(*request.lookup), answer);
  } else {
    answer();
  }
}
std::optional<std::string> SendToRunningInstance(const QString& path, const InstanceRequest& request,
                                                 int timeoutMs) {
  // Every failure returns nullopt: an empty path, no connection within a second, a request not
  // written within two seconds, or no good answer within timeoutMs.
  if (path.isEmpty()) return std::nullopt;
  QLocalSocket socket;
  socket.connectToServer(path);
  if (!socket.waitForConnected(1000)) return std::nullopt;
  const std::string bytes = EncodeInstanceRequest(request);
  socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
  if (!socket.waitForBytesWritten(2000)) return std::nullopt;
  QElapsedTimer clock;
  clock.start();
  std::string received;
  while (clock.elapsed() < timeoutMs) {
    const int left = static_cast<int>(timeoutMs - clock.elapsed());
    // Each wait lasts only for the time left, and at least 1 ms. A wait that brings nothing ends
    // the loop only once the peer is gone and no bytes remain.
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(left > 0 ? left : 1)) {
      if (socket.state() != QLocalSocket::ConnectedState && socket.bytesAvailable() == 0) break;
      continue;
    }
    received += socket.readAll().toStdString();
    bool bad = false;
    // Parsing runs over everything received so far, so the answer may arrive in pieces. bad marks
    // input that can never parse.
    if (auto status = ParseInstanceAnswer(received, bad)) return status;
    if (bad) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace lexra
