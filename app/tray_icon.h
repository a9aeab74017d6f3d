// The tray icon: Qt's system tray (a StatusNotifierItem or the X11 tray,
// whichever the desktop offers) with Lexra's menu:
//   "Show Lexra" / "Hide Lexra";
//   "Watch copied text", "Watch selected text": the very actions of the
//   clipboard button's menu, so the two menus are always in step;
//   "Options", "About";
//   "Quit".
// A click on the icon shows or hides the window; its tooltip names the last
// word looked up. With "CloseToTray" on, closing the window hides it here
// and only "Quit" ends the program.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QIcon;
class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace lexra {

class MainWindow;

// The icon itself, as the tray shows it; tests put a fake in its place
// (the offscreen platform has no tray).
class TrayIconSurface {
 public:
  virtual ~TrayIconSurface() = default;
  // Shows the icon with `menu` as its context menu; `activated` runs when
  // the user clicks the icon.
  virtual void Show(const QIcon& icon, QMenu* menu, std::function<void()> activated) = 0;
  virtual bool Visible() const = 0;
  virtual void SetToolTip(const QString& text) = 0;
};

// Qt's QSystemTrayIcon; only where QSystemTrayIcon::isSystemTrayAvailable().
class QtTrayIconSurface final : public TrayIconSurface {
 public:
  QtTrayIconSurface();
  ~QtTrayIconSurface() override;
  void Show(const QIcon& icon, QMenu* menu, std::function<void()> activated) override;
  bool Visible() const override;
  void SetToolTip(const QString& text) override;

 private:
  std::unique_ptr<QSystemTrayIcon> icon_;
};

class LexraTray final : public QObject {
  Q_OBJECT
 public:
  struct Actions {
    QAction* watchCopied = nullptr;
    QAction* watchSelected = nullptr;
    // Brings the two watch actions up to date before a menu shows.
    std::function<void()> syncWatch;
  };

  // Shows the icon on `surface` (which must outlive this object) for
  // `window`. `closeToTray`: the window's closing hides it in the tray.
  LexraTray(MainWindow& window, TrayIconSurface& surface, Actions actions, bool closeToTray);
  ~LexraTray() override;

  // Whether the window's closing now hides it rather than ending the
  // program; the window's close handler asks.
  bool ClosingHides() const;
  // "Quit": the window closes for good and the program ends.
  void Quit();
  // Shows the window when hidden or minimised, else hides it (a click on
  // the icon).
  void ToggleWindow();
  QMenu* Menu() const noexcept { return menu_.get(); }
  // What ends the program after "Quit" (QCoreApplication::quit by default).
  void SetQuitHandler(std::function<void()> quit) { quit_ = std::move(quit); }

 private:
  void UpdateToolTip();

  MainWindow& window_;
  TrayIconSurface& surface_;
  Actions actions_;
  bool closeToTray_;
  bool quitting_ = false;
  std::unique_ptr<QMenu> menu_;
  QAction* showAction_ = nullptr;
  std::function<void()> quit_;
};

}  // namespace lexra
