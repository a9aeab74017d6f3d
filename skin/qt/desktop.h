// What the windows ask of the desktop: message boxes and opening a file or
// an address with the user's default program.
//
// Windows never call QMessageBox or QDesktopServices directly; they go
// through a Desktop they are given, so tests can answer every box and see
// every open request without a modal loop and without starting programs.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QUrl>

class QWidget;

namespace lexra {

class Desktop {
 public:
  virtual ~Desktop() = default;

  // Shows a modal message box over `parent` with the caption, text, icon
  // and buttons given, and returns the button the user chose
  // (QMessageBox::NoButton when the box was closed some other way, which
  // callers treat like Cancel where Cancel is offered).
  virtual QMessageBox::StandardButton ShowMessage(QWidget* parent, const QString& caption,
                                                  const QString& text, QMessageBox::Icon icon,
                                                  QMessageBox::StandardButtons buttons) = 0;

  // Asks the desktop to open `url` (a file URL or a web address) with the
  // program the user associates with it. Returns whether the desktop took
  // the request; callers that must stay silent on failure ignore it.
  virtual bool OpenUrl(const QUrl& url) = 0;
};

// The real desktop: QMessageBox and QDesktopServices.
class SystemDesktop final : public Desktop {
 public:
  QMessageBox::StandardButton ShowMessage(QWidget* parent, const QString& caption,
                                          const QString& text, QMessageBox::Icon icon,
                                          QMessageBox::StandardButtons buttons) override;
  bool OpenUrl(const QUrl& url) override;
};

}  // namespace lexra
