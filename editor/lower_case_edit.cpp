/*
 * Every path by which text enters the editor goes through LowerEditorText. Key presses and
 * input-method commits are re-issued as copies that carry the lowered text. Pasted or dropped data
 * is reduced to its lowered plain text. SetLoadedText raises loading_ so that the textChanged
 * relay stays silent, while ReplaceAllAsEdit inserts through a cursor, so the swap is one undoable
 * edit that does reach userChanged.
 */
#include "editor/lower_case_edit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include "editor/add_word_rules.h"

namespace lexra {

QString LowerEditorText(const QString& text) {
  QString out = text;
  // Each UTF-16 unit is mapped on its own, so the result always has the length of `text` and
  // positions in it stay aligned.
  for (QChar& c : out) c = QChar(static_cast<char16_t>(LowerEditorLetter(c.unicode())));
  return out;
}

LowerCaseEdit::LowerCaseEdit(QWidget* parent) : QPlainTextEdit(parent) {
  // Both setPlainText and the user's edits emit textChanged; loading_ is what tells them apart.
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (!loading_) emit userChanged();
  });
}

void LowerCaseEdit::SetLoadedText(const QString& text) {
  // The flag must be up before setPlainText, because textChanged is emitted inside that call.
  // Clearing it afterwards lets later edits emit userChanged again.
  loading_ = true;
  setPlainText(LowerEditorText(text));
  loading_ = false;
}

void LowerCaseEdit::ReplaceAllAsEdit(const QString& text) {
  QTextCursor cursor(document());
  // Selecting the whole document and inserting over it keeps the undo stack, unlike setPlainText,
  // and records the replacement as a single step.
  cursor.select(QTextCursor::Document);
  cursor.insertText(LowerEditorText(text));
}

void LowerCaseEdit::keyPressEvent(QKeyEvent* event) {
  const QString lowered = LowerEditorText(event->text());
  // If nothing changes (no capital to lower, or no text at all, as for arrows and shortcuts), the
  // original event goes to the base unchanged.
  if (lowered == event->text()) {
    QPlainTextEdit::keyPressEvent(event);
    return;
  }
  // Same key and modifiers, so shortcuts still work; only the text that
  // would be inserted changes.
  QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                 event->nativeVirtualKey(), event->nativeModifiers(), lowered, event->isAutoRepeat(),
                 static_cast<quint16>(event->count()), event->device());
  QPlainTextEdit::keyPressEvent(&copy);
  event->setAccepted(copy.isAccepted());
}

void LowerCaseEdit::inputMethodEvent(QInputMethodEvent* event) {
  const QString lowered = LowerEditorText(event->commitString());
  if (lowered == event->commitString()) {
    QPlainTextEdit::inputMethodEvent(event);
    return;
  }
  // The preedit string and its attributes are kept as they are; only the committed text is
  // lowered, with its replacement range.
  QInputMethodEvent copy(event->preeditString(), event->attributes());
  copy.setCommitString(lowered, event->replacementStart(), event->replacementLength());
  QPlainTextEdit::inputMethodEvent(&copy);
  event->setAccepted(copy.isAccepted());
}

void LowerCaseEdit::insertFromMimeData(const QMimeData* source) {
  // If there is no text (null source, or images only), the base editor decides what to do.
  if (source == nullptr || !source->hasText()) {
    QPlainTextEdit::insertFromMimeData(source);
    return;
  }
  // Only the plain text is offered, so rich text cannot bring its own case.
  QMimeData lowered;
  lowered.setText(LowerEditorText(source->text()));
  QPlainTextEdit::insertFromMimeData(&lowered);
}

}  // namespace lexra
