/*
 * Puts the lookup's list, status and rich-text views and the clipboard reader onto Qt widgets.
 * QtRichTextView keeps one QTextCursor: Select places it, the SetSelection calls merge a character
 * format onto the span it covers, and BeginFormatting and EndFormatting wrap those merges in one
 * edit block. SetText closes any block still open before it replaces the text.
 */
#include "app/qt_views.h"

#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <algorithm>

#include "lookup/formatting_whole_word.h"
#include "skin/qt/qt_text.h"

namespace lexra {
namespace {

QColor ColorToQ(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

}  // namespace

void QtListView::Clear() {
  const QSignalBlocker quiet(&list_);
  list_.clear();
}

void QtListView::Add(std::string_view row) { list_.addItem(ToQString(row)); }

std::size_t QtListView::Count() const { return static_cast<std::size_t>(list_.count()); }

std::string QtListView::Row(std::size_t i) const {
  const QListWidgetItem* item = list_.item(static_cast<int>(i));
  // An index past the end yields an empty row rather than failing.
  return item ? FromQString(item->text()) : std::string();
}

void QtStatusLine::SetText(std::string_view text) {
  label_.setText(ToQString(text));
  if (changed_) changed_();
}

std::string QtStatusLine::Text() const { return FromQString(label_.text()); }

QtRichTextView::QtRichTextView(QTextEdit& edit) : edit_(edit), cursor_(edit.document()) {
  edit_.setReadOnly(true);
  edit_.setAcceptRichText(false);
  edit_.document()->setUndoRedoEnabled(false);
  // The document margin is zeroed, so only the root frame's margins set by ApplyInset pad the
  // text.
  edit_.document()->setDocumentMargin(0);
  ApplyInset();
}

void QtRichTextView::ApplyInset() {
  QTextFrameFormat format = edit_.document()->rootFrame()->frameFormat();
  format.setLeftMargin(4);
  format.setRightMargin(4);
  format.setTopMargin(2);
  format.setBottomMargin(2);
  edit_.document()->rootFrame()->setFrameFormat(format);
}

void QtRichTextView::SetText(std::string_view text) {
  // A pass still open is ended first, so inPass_ never stays true across a change of text.
  if (inPass_) EndFormatting();
  text_.assign(text);
  QTextDocument* document = edit_.document();
  document->setPlainText(ToQString(text));
  // The inset is applied again, and a fresh cursor is made at position 0 of the refilled document.
  ApplyInset();
  cursor_ = QTextCursor(document);
}

Color QtRichTextView::BackgroundColor() const {
  const QColor c = edit_.palette().color(QPalette::Base);
  return MakeColor(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                   static_cast<std::uint8_t>(c.blue()));
}

void QtRichTextView::SelectAll() { Select(0, text_.size()); }

void QtRichTextView::Select(std::size_t start, std::size_t length) {
  // Both ends are clamped to the kept copy: with a 10-character text, Select(8, 5) selects 8 to
  // 10, and Select(12, 3) gives start 10 and length min(3, 0) = 0, an empty range at the end.
  start = std::min(start, text_.size());
  length = std::min(length, text_.size() - start);
  cursor_.setPosition(static_cast<int>(start));
  cursor_.setPosition(static_cast<int>(start + length), QTextCursor::KeepAnchor);
}

void QtRichTextView::SetSelectionBold(bool bold) {
  QTextCharFormat format;
  format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  cursor_.mergeCharFormat(format);
}

void QtRichTextView::SetSelectionTextColor(Color color) {
  QTextCharFormat format;
  format.setForeground(ColorToQ(color));
  cursor_.mergeCharFormat(format);
}

void QtRichTextView::SetSelectionBackground(Color color) {
  QTextCharFormat format;
  format.setBackground(ColorToQ(color));
  cursor_.mergeCharFormat(format);
}

long QtRichTextView::Find(std::string_view what, std::size_t from) const {
  // The search runs on the kept copy, and whatever FindFormattingWholeWord returns is passed on
  // unchanged.
  return FindFormattingWholeWord(text_, what, from);
}

void QtRichTextView::BeginFormatting() {
  // A second begin is ignored, so a single EndFormatting always closes the block.
  if (inPass_) return;
  cursor_.beginEditBlock();
  inPass_ = true;
}

void QtRichTextView::EndFormatting() {
  if (!inPass_) return;
  inPass_ = false;
  cursor_.endEditBlock();
}

std::string QtClipboardReader::Text() {
  const QString text = clipboard_.text(mode_);
  // The whole text is fetched before its length in UTF-16 units is compared with the cap. A text
  // over the cap yields an empty string and sets TooLong.
  tooLong_ = static_cast<std::size_t>(text.size()) > kClipboardReadCap;
  return tooLong_ ? std::string() : FromQString(text);
}

bool QtClipboardReader::HasText() {
  const QMimeData* data = clipboard_.mimeData(mode_);
  return data != nullptr && data->hasText();
}

}  // namespace lexra
