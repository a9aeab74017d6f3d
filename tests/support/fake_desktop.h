// Test doubles and look-ups shared by the window tests.
#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include "skin/qt/desktop.h"

namespace lexra::testing {

// A desktop that shows no message box (every box answers with no button)
// and opens nothing, remembering what it was asked for: the boxes'
// captions in `messages`, the addresses in `opened`. OpenUrl reports
// `openUrlAnswer`, so a test chooses whether opening seems to work.
class FakeDesktop final : public lexra::Desktop {
 public:
  explicit FakeDesktop(bool openUrlAnswer = false) : openUrlAnswer(openUrlAnswer) {}

  QMessageBox::StandardButton ShowMessage(QWidget*, const QString& caption, const QString&, QMessageBox::Icon,
                                          QMessageBox::StandardButtons) override {
    messages << caption;
    return QMessageBox::NoButton;
  }
  bool OpenUrl(const QUrl& url) override {
    opened << url;
    return openUrlAnswer;
  }

  QStringList messages;
  QList<QUrl> opened;
  bool openUrlAnswer = false;
};

// The child of `parent` of type T named `name`; a missing control ends the
// test run at once, naming it, rather than failing later on a null pointer.
template <typename T>
T* Find(QWidget* parent, const char* name) {
  T* w = parent->findChild<T*>(QString::fromLatin1(name));
  if (w == nullptr) qFatal("no control %s", name);
  return w;
}

}  // namespace lexra::testing
