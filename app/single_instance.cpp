#include "app/single_instance.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <vector>

#include "app/main_window.h"

namespace lexra {
namespace {

std::string UserName() {
  struct passwd pw {};
  struct passwd* found = nullptr;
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

// A request that has not arrived whole by then is dropped.
constexpr int kRequestPatienceMs = 5000;

}  // namespace

QString InstanceSocketPath() {
  const QString platform = QGuiApplication::platformName();
  QByteArray display;
  if (platform == QLatin1String("xcb")) {
    display = qgetenv("DISPLAY");
  } else if (platform.startsWith(QLatin1String("wayland"))) {
    display = qgetenv("WAYLAND_DISPLAY");
    if (display.isEmpty()) display = "wayland-0";
  } else {
    display = platform.toUtf8();
  }
  const std::optional<std::string> dir = InstanceRuntimeDir(qgetenv("XDG_RUNTIME_DIR").toStdString(),
                                                            QDir::tempPath().toStdString(), ::getuid());
  if (!dir) return {};
  return QString::fromStdString(*dir + "/" + InstanceSocketName(UserName(), display.toStdString()));
}

void LookUpWhenLoaded(MainWindow& window, const QString& text, std::function<void()> done) {
  QPointer<MainWindow> w(&window);
  auto run = [w, text, done] {
    if (w) {
      if (auto* edit = w->findChild<QLineEdit*>(QStringLiteral("WordEdit"))) edit->setText(text);
      w->FindFromEdit();
    }
    if (done) done();
  };
  if (window.LoadingEnded()) {
    run();
    return;
  }
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = QObject::connect(&window, &MainWindow::loadingFinished, &window, [run, connection] {
    QObject::disconnect(*connection);
    run();
  });
}

InstanceServer::InstanceServer(MainWindow& window, QObject* parent)
    : QObject(parent), window_(window), server_(new QLocalServer(this)) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &InstanceServer::OnConnection);
}

bool InstanceServer::Listen(const QString& path) {
  if (path.isEmpty()) return false;
  // Someone answering there means a live window, whose socket must stay
  // (Qt would put the new one in its place); a file nobody answers on is a
  // dead window's leftover and goes.
  QLocalSocket probe;
  probe.connectToServer(path);
  if (probe.waitForConnected(1000)) return false;
  QLocalServer::removeServer(path);
  return server_->listen(path);
}

QString InstanceServer::Path() const { return server_->fullServerName(); }

void InstanceServer::OnConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) Serve(socket);
}

void InstanceServer::Serve(QLocalSocket* socket) {
  auto parser = std::make_shared<InstanceRequestParser>();
  QPointer<QLocalSocket> guard(socket);
  connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  QTimer::singleShot(kRequestPatienceMs, socket, [guard, parser] {
    if (guard && parser->state() == InstanceRequestParser::State::NeedMore) guard->abort();
  });
  auto answer = [this, guard] {
    if (!guard) return;
    guard->write(QByteArray::fromStdString(EncodeInstanceAnswer(StatusText(window_).toStdString())));
    guard->flush();
    guard->disconnectFromServer();
  };
  connect(socket, &QLocalSocket::readyRead, this, [this, guard, parser, answer] {
    if (!guard) return;
    const QByteArray bytes = guard->readAll();
    const auto state =
        parser->Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (state == InstanceRequestParser::State::Bad) {
      guard->abort();
      return;
    }
    if (state != InstanceRequestParser::State::Done) return;
    const InstanceRequest& request = parser->request();
    if (request.raise) {
      if (window_.isMinimized()) window_.showNormal();
      window_.show();
      window_.raise();
      window_.activateWindow();
    }
    if (request.lookup) {
      LookUpWhenLoaded(window_, QString::fromStdString(*request.lookup), answer);
    } else {
      answer();
    }
  });
}

std::optional<std::string> SendToRunningInstance(const QString& path, const InstanceRequest& request,
                                                 int timeoutMs) {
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
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(left > 0 ? left : 1)) {
      if (socket.state() != QLocalSocket::ConnectedState && socket.bytesAvailable() == 0) break;
      continue;
    }
    received += socket.readAll().toStdString();
    bool bad = false;
    if (auto status = ParseInstanceAnswer(received, bad)) return status;
    if (bad) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace lexra
