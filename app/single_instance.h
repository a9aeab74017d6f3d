// The running window answers later starts of lexra over a local socket:
// they raise it and have it look their words up (see app/instance_protocol.h).
#pragma once

#include <sys/types.h>

#include <QObject>
#include <QString>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "app/instance_protocol.h"

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace lexra {

class MainWindow;

// The socket's full path for this user and the display the application runs
// on; empty when there is no safe directory for it, `whyNone` (when given)
// then saying why. Call after QApplication is built.
QString InstanceSocketPath(QString* whyNone = nullptr);

// Looks `text` up in `window` as if typed into WordEdit, at once when the
// dictionaries are loaded, else once they are; then calls `done`.
void LookUpWhenLoaded(MainWindow& window, const QString& text, std::function<void()> done = {});

// Adds "; single-window mode is off: " `reason` to the status line (and its
// hint), at once when the dictionaries are loaded, else after the loader's
// outcome.
void TellSingleWindowOff(MainWindow& window, const QString& reason);

// Serves the requests of later starts for `window`.
//
// However many connections arrive, at most kMaxConnections are kept: a new
// one beyond that drops the oldest that has not sent its whole request yet
// (or, when all of them have, is itself refused). A connection has
// kRequestDeadlineMs to send its request. Every kWatchMs the server checks
// that it still listens on its own socket file; when it does not (the file
// was removed, or the system refused a connection and Qt closed the
// socket), it makes the socket again, and when that fails, says so on the
// status line.
class InstanceServer : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxConnections = 32;
  static constexpr int kRequestDeadlineMs = 2000;
  static constexpr int kWatchMs = 2000;

  InstanceServer(MainWindow& window, QObject* parent = nullptr);
  ~InstanceServer() override;
  // Listens on `path`, in a directory of this user's that nobody else may
  // write. A socket file left by a window that is gone (nobody answers on
  // it) is removed first, so it never blocks. False when the
  // socket cannot be made (Problem() says why); the window then serves no
  // one.
  bool Listen(const QString& path);
  QString Path() const;
  // Why the last Listen failed.
  QString Problem() const { return problem_; }
  // Connections being served now.
  int OpenConnections() const { return static_cast<int>(connections_.size()); }
  // Runs the check of the socket file now (the timer runs it every kWatchMs).
  void CheckSocket();

 private:
  struct Connection;
  void OnConnection();
  void Serve(QLocalSocket* socket);
  void Read(Connection& connection);
  void Drop(QLocalSocket* socket);
  bool MakeSocket();

  MainWindow& window_;
  QLocalServer* server_ = nullptr;
  QTimer* watch_ = nullptr;
  QString path_;
  QString problem_;
  // The socket file made by the last successful Listen.
  dev_t device_ = 0;
  ino_t inode_ = 0;
  // Whether the user was told that the lost socket cannot be made again
  // (once, until it is).
  bool told_ = false;
  // Oldest first.
  std::list<std::shared_ptr<Connection>> connections_;
};

// Sends `request` to the window listening on `path` and waits (up to
// `timeoutMs`) for its answer, the status line. nullopt when nobody listens
// there or no answer came.
std::optional<std::string> SendToRunningInstance(const QString& path, const InstanceRequest& request,
                                                 int timeoutMs = 30000);

}  // namespace lexra
