// The main window's wiring of the tray icon, the global shortcut and the
// gestures that end a selection; kept apart from the window's own set-up.
#include <QLabel>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <memory>
#include <string>

#include "app/global_hotkey.h"
#include "app/hot_key.h"
#include "app/main_window.h"
#include "app/tray_icon.h"
#include "app/x11_gestures.h"
#include "app/x11_selections.h"
#include "skin/qt/qt_text.h"

namespace lexra {

namespace {

// Adds `text` to the status line once loading has ended and its outcome is
// shown (at once when it has), so that the loading message does not hide it.
void TellWhenLoaded(MainWindow& window, QLabel* status, const QString& text) {
  const auto tell = [status, text] {
    status->setText(status->text() + QStringLiteral(";") + text);
    const QString hint = status->toolTip();
    status->setToolTip(hint + (hint.isEmpty() ? QString() : QStringLiteral("\n")) + text.trimmed());
  };
  if (window.LoadingEnded()) {
    tell();
    return;
  }
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = QObject::connect(&window, &MainWindow::loadingFinished, status, [tell, connection] {
    QObject::disconnect(*connection);
    tell();
  });
}

QString HotKeyProblem(const std::string& text, GlobalHotKey::Outcome outcome) {
  const QString key = ToQString(text);
  switch (outcome) {
    case GlobalHotKey::Outcome::Taken:
      return QStringLiteral(" HotKey %1 is held by another program").arg(key);
    case GlobalHotKey::Outcome::NoKey:
      return QStringLiteral(" HotKey %1: no key of this keyboard gives it").arg(key);
    case GlobalHotKey::Outcome::Failed:
      return QStringLiteral(" HotKey %1 could not be had").arg(key);
    case GlobalHotKey::Outcome::Grabbed:
      break;
  }
  return {};
}

}  // namespace

void MainWindow::CreateDeskAccess(TrayIconSurface* tray) {
  if (settings_.TrayIcon) {
    if (tray == nullptr && QSystemTrayIcon::isSystemTrayAvailable()) {
      traySurface_ = std::make_unique<QtTrayIconSurface>();
      tray = traySurface_.get();
    }
    // Where the desktop has no tray, no icon: closing quits as ever.
    if (tray != nullptr) {
      tray_ = new LexraTray(*this, *tray, {watchCopiedAction_, watchSelectedAction_, [this] { SyncWatchActions(); }},
                            settings_.CloseToTray);
    }
  }

  const HotKeyParse hotKey = ParseHotKey(settings_.HotKey);
  if (!hotKey.problem.empty()) {
    TellWhenLoaded(*this, statusLabel_,
                   QStringLiteral(" HotKey %1: %2").arg(ToQString(settings_.HotKey), ToQString(hotKey.problem)));
  }
  // Global keys and gestures are X11's (and XWayland's); elsewhere neither.
  if (x11Selections_ == nullptr) return;
  using Which = X11Selections::Which;

  gestures_ = std::make_unique<X11Gestures>(*x11Selections_);
  connect(gestures_.get(), &X11Gestures::began, this, [this] {
    gestureOwnerChanges_ = x11Selections_->OwnerChanges(Which::Primary);
    watcher_->GestureHeld(true);
  });
  connect(gestures_.get(), &X11Gestures::ended, this, [this](bool pointer) {
    // A drag may have changed the text without a change of owner, and a
    // change heard during the gesture may have been fetched half-made:
    // read it again as it is now.
    if (pointer || x11Selections_->OwnerChanges(Which::Primary) != gestureOwnerChanges_)
      x11Selections_->Refresh(Which::Primary);
    watcher_->GestureHeld(false);
  });
  UpdateGestureWatch();

  if (!hotKey.key) return;
  hotKey_ = std::make_unique<GlobalHotKey>(*x11Selections_);
  const GlobalHotKey::Outcome outcome = hotKey_->Grab(*hotKey.key);
  if (outcome != GlobalHotKey::Outcome::Grabbed) {
    TellWhenLoaded(*this, statusLabel_, HotKeyProblem(settings_.HotKey, outcome));
    return;
  }
  connect(hotKey_.get(), &GlobalHotKey::pressed, this, [this] {
    // The selection as it is now, whether it is watched or not.
    x11Selections_->Refresh(Which::Primary);
    watcher_->HotKeyPressed();
  });
}

void MainWindow::UpdateGestureWatch() {
  if (gestures_ == nullptr) return;
  const bool on = clipboardButton_->isChecked() && settings_.UseSelection;
  gestures_->Watch(on);
  watcher_->SetGesturesVisible(on && gestures_->Available());
}

void MainWindow::StopDeskAccess() {
  if (gestures_ != nullptr) gestures_->disconnect(this);
  if (hotKey_ != nullptr) hotKey_->disconnect(this);
}

void MainWindow::ShowAndRaise() {
  if (isMinimized()) {
    showNormal();
  } else {
    show();
  }
  raise();
  activateWindow();
}

}  // namespace lexra
