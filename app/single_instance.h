// The running window answers later starts of lexra over a local socket:
// they raise it and have it look their words up (see app/instance_protocol.h).
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "app/instance_protocol.h"

class QLocalServer;
class QLocalSocket;

namespace lexra {

class MainWindow;

// The socket's full path for this user and the display the application runs
// on; empty when there is no safe directory for it. Call after QApplication
// is built.
QString InstanceSocketPath();

// Looks `text` up in `window` as if typed into WordEdit, at once when the
// dictionaries are loaded, else once they are; then calls `done`.
void LookUpWhenLoaded(MainWindow& window, const QString& text, std::function<void()> done = {});

// Serves the requests of later starts for `window`.
class InstanceServer : public QObject {
  Q_OBJECT
 public:
  InstanceServer(MainWindow& window, QObject* parent = nullptr);
  // Listens on `path`. A socket file left by a window that is gone (nobody
  // answers on it) is removed first, so it never blocks. False when the
  // socket cannot be made; the window then simply serves no one.
  bool Listen(const QString& path);
  QString Path() const;

 private:
  void OnConnection();
  void Serve(QLocalSocket* socket);

  MainWindow& window_;
  QLocalServer* server_ = nullptr;
};

// Sends `request` to the window listening on `path` and waits (up to
// `timeoutMs`) for its answer, the status line. nullopt when nobody listens
// there or no answer came.
std::optional<std::string> SendToRunningInstance(const QString& path, const InstanceRequest& request,
                                                 int timeoutMs = 30000);

}  // namespace lexra
