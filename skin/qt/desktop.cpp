/*
 * Serves Desktop's two requests with the real toolkit: a modal QMessageBox and QDesktopServices.
 */
#include "skin/qt/desktop.h"

#include <QDesktopServices>

namespace lexra {

QMessageBox::StandardButton SystemDesktop::ShowMessage(QWidget* parent, const QString& caption,
                                                       const QString& text, QMessageBox::Icon icon,
                                                       QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, caption, text, buttons, parent);
  // Blocks until the box closes; the result is the chosen standard button's value.
  const int answer = box.exec();
  return static_cast<QMessageBox::StandardButton>(answer);
}

bool SystemDesktop::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

}  // namespace lexra
