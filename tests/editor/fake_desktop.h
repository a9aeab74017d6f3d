// A Desktop for window tests: answers every message box from a queue of
// prepared answers (Cancel's stand-in NoButton when none is left) and
// records each box and each open request, so no test blocks on a modal box
// or starts a program.
#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QUrl>

#include "skin/qt/desktop.h"

namespace lexra::testing {

class FakeDesktop final : public Desktop {
 public:
  struct Box {
    QWidget* parent;
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
  };

  QMessageBox::StandardButton ShowMessage(QWidget* parent, const QString& caption, const QString& text,
                                          QMessageBox::Icon icon,
                                          QMessageBox::StandardButtons buttons) override {
    boxes.append(Box{parent, caption, text, icon, buttons});
    return answers.isEmpty() ? QMessageBox::NoButton : answers.takeFirst();
  }
  bool OpenUrl(const QUrl& url) override {
    opened.append(url);
    return true;
  }

  QList<QMessageBox::StandardButton> answers;
  QList<Box> boxes;
  QList<QUrl> opened;
};

}  // namespace lexra::testing
