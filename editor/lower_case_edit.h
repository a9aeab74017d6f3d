// A plain-text editor that keeps A-Z in lower case: every way text enters
// (keys, input methods, paste, drag and drop, SetLoadedText) goes through
// LowerEditorLetter first, so the document never holds a capital A-Z.
#pragma once

#include <QPlainTextEdit>
#include <QString>

namespace lexra {

// `text` with A-Z turned into a-z, every other character unchanged.
QString LowerEditorText(const QString& text);

class LowerCaseEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit LowerCaseEdit(QWidget* parent);

  // Replaces the whole text (lower-cased) without emitting userChanged:
  // loading a file or sorting is not the user's typing.
  void SetLoadedText(const QString& text);
  // Replaces the whole text (lower-cased) as one edit of the user's: it
  // emits userChanged and can be undone in one step.
  void ReplaceAllAsEdit(const QString& text);

 signals:
  // The user changed the text: typed, deleted, pasted, cut, dropped, undid.
  void userChanged();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  bool loading_ = false;
};

}  // namespace lexra
