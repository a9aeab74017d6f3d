/*
 * QtTrayIconSurface wraps QSystemTrayIcon; LexraTray builds the tray menu once, shows it with the
 * window's icon through the surface, and refreshes the Show/Hide label and the watch actions each
 * time the menu is about to show. A click on the icon and the first menu item both go through
 * ToggleWindow. Quit sets quitting_ before closing the window, so ClosingHides() answers false
 * during that close. The tooltip is rebuilt on every status change from WordEdit's current text.
 */
#include "app/tray_icon.h"

#include <QCoreApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QSystemTrayIcon>

#include "app/main_window.h"
#include "app/tray_rules.h"
#include "skin/qt/qt_text.h"

namespace lexra {

QtTrayIconSurface::QtTrayIconSurface() : icon_(std::make_unique<QSystemTrayIcon>()) {
  icon_->setObjectName(QStringLiteral("TrayIcon"));
}

QtTrayIconSurface::~QtTrayIconSurface() = default;

void QtTrayIconSurface::Show(const QIcon& icon, QMenu* menu, std::function<void()> activated) {
  icon_->setIcon(icon);
  icon_->setContextMenu(menu);
  QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
                   [activated = std::move(activated)](QSystemTrayIcon::ActivationReason reason) {
                     // Only a plain click toggles the window; every other activation reason is
                     // ignored here.
                     if (reason == QSystemTrayIcon::Trigger) activated();
                   });
  icon_->show();
}

bool QtTrayIconSurface::Visible() const { return icon_->isVisible(); }

void QtTrayIconSurface::SetToolTip(const QString& text) { icon_->setToolTip(text); }

LexraTray::LexraTray(MainWindow& window, TrayIconSurface& surface, Actions actions, bool closeToTray)
    : QObject(&window),
      window_(window),
      surface_(surface),
      actions_(std::move(actions)),
      closeToTray_(closeToTray),
      menu_(std::make_unique<QMenu>()),
      quit_([] { QCoreApplication::quit(); }) {
  setObjectName(QStringLiteral("LexraTray"));
  menu_->setObjectName(QStringLiteral("TrayMenu"));
  showAction_ = menu_->addAction(QStringLiteral("Show Lexra"));
  showAction_->setObjectName(QStringLiteral("TrayShowAction"));
  connect(showAction_, &QAction::triggered, this, [this] { ToggleWindow(); });
  menu_->addSeparator();
  // A null watch action is left out of the menu; the separators are added either way.
  if (actions_.watchCopied != nullptr) menu_->addAction(actions_.watchCopied);
  if (actions_.watchSelected != nullptr) menu_->addAction(actions_.watchSelected);
  menu_->addSeparator();
  QAction* options = menu_->addAction(QStringLiteral("Options"));
  options->setObjectName(QStringLiteral("TrayOptionsAction"));
  connect(options, &QAction::triggered, &window_, &MainWindow::OpenOptionsWindow);
  QAction* about = menu_->addAction(QStringLiteral("About"));
  about->setObjectName(QStringLiteral("TrayAboutAction"));
  connect(about, &QAction::triggered, &window_, &MainWindow::OpenAboutWindow);
  menu_->addSeparator();
  QAction* quit = menu_->addAction(QStringLiteral("Quit"));
  quit->setObjectName(QStringLiteral("TrayQuitAction"));
  connect(quit, &QAction::triggered, this, [this] { Quit(); });
  connect(menu_.get(), &QMenu::aboutToShow, this, [this] {
    // A minimised window counts as not shown, the same test ToggleWindow uses, so the label names
    // what a click would do.
    const bool shown = window_.isVisible() && !window_.isMinimized();
    showAction_->setText(shown ? QStringLiteral("Hide Lexra") : QStringLiteral("Show Lexra"));
    if (actions_.syncWatch) actions_.syncWatch();
  });
  // Each lookup writes the status line; the word it looked up is then in
  // WordEdit.
  connect(&window_, &MainWindow::statusChanged, this, [this] { UpdateToolTip(); });
  // menu_ keeps the menu; QSystemTrayIcon::setContextMenu does not take ownership, so the menu
  // lives as long as this object.
  surface_.Show(window_.windowIcon(), menu_.get(), [this] { ToggleWindow(); });
  UpdateToolTip();
}

LexraTray::~LexraTray() = default;

bool LexraTray::ClosingHides() const { return ClosingHidesInTray(surface_.Visible(), closeToTray_, quitting_); }

void LexraTray::Quit() {
  quitting_ = true;
  // quitting_ has to be set before close(): the window's close handler asks ClosingHides(), which
  // then returns false, so the window closes instead of hiding.
  window_.close();
  quit_();
}

void LexraTray::ToggleWindow() {
  if (window_.isVisible() && !window_.isMinimized()) {
    window_.hide();
  } else {
    window_.ShowAndRaise();
  }
}

void LexraTray::UpdateToolTip() {
  // The edit is looked up by object name on every call; without a WordEdit the word is empty and
  // the tooltip is just "Lexra".
  const auto* edit = window_.findChild<QLineEdit*>(QStringLiteral("WordEdit"));
  const std::string word = edit != nullptr ? FromQString(edit->text()) : std::string();
  surface_.SetToolTip(ToQString(TrayToolTip(word)));
}

}  // namespace lexra
