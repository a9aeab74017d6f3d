// The lookup's views (lookup/lookup_views.h) on real widgets: WordList,
// RelatedList and PhraseList are QListWidgets, StatusLabel a QLabel, the
// two translation views read-only QTextEdits. Text crosses into Qt here and
// only here, through ToQString / FromQString.
#pragma once

#include <QClipboard>
#include <QTextCursor>
#include <functional>
#include <string>
#include <utility>

#include "app/clipboard_watcher.h"
#include "lookup/lookup_views.h"
#include "lookup/rich_text_view.h"

class QLabel;
class QListWidget;
class QTextEdit;

namespace lexra {

class QtListView final : public ListView {
 public:
  explicit QtListView(QListWidget& list) : list_(list) {}
  // Clearing emits no selection change: the lookup refills the list next.
  void Clear() override;
  void Add(std::string_view row) override;
  std::size_t Count() const override;
  std::string Row(std::size_t i) const override;

 private:
  QListWidget& list_;
};

class QtStatusLine final : public StatusLine {
 public:
  // `changed`, when given, runs after every SetText.
  explicit QtStatusLine(QLabel& label, std::function<void()> changed = {})
      : label_(label), changed_(std::move(changed)) {}
  void SetText(std::string_view text) override;
  std::string Text() const override;

 private:
  QLabel& label_;
  std::function<void()> changed_;
};

// A read-only QTextEdit. It keeps a copy of the text it was given, so Text()
// and Find() never go through the document (which would turn a no-break
// space into a space). Each formatting pass runs in one edit block, so the
// document is laid out once per pass, not once per mark.
class QtRichTextView final : public RichTextView {
 public:
  // Sets the document up: no undo history, the text inset by 4 pixels left
  // and right and 2 pixels top and bottom.
  explicit QtRichTextView(QTextEdit& edit);

  std::string Text() const override { return text_; }
  void SetText(std::string_view text) override;
  void Clear() override { SetText({}); }
  // The edit's own background (its palette's Base colour).
  Color BackgroundColor() const override;

  void SelectAll() override;
  void Select(std::size_t start, std::size_t length) override;
  void SetSelectionBold(bool bold) override;
  void SetSelectionTextColor(Color color) override;
  void SetSelectionBackground(Color color) override;
  long Find(std::string_view what, std::size_t from) const override;

  void BeginFormatting() override;
  void EndFormatting() override;

 private:
  void ApplyInset();

  QTextEdit& edit_;
  std::string text_;
  QTextCursor cursor_;
  bool inPass_ = false;
};

// The system clipboard or selection through QClipboard, where the program
// has no reader of its own (native Wayland, other platforms). Qt transfers
// the whole text; a text over kClipboardReadCap is dropped at once and
// reads as too long.
class QtClipboardReader final : public ClipboardReader {
 public:
  explicit QtClipboardReader(QClipboard& clipboard, QClipboard::Mode mode = QClipboard::Clipboard)
      : clipboard_(clipboard), mode_(mode) {}
  std::string Text() override;
  bool HasText() override;
  bool TooLong() override { return tooLong_; }

 private:
  QClipboard& clipboard_;
  QClipboard::Mode mode_;
  bool tooLong_ = false;
};

}  // namespace lexra
