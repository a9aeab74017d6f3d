// What the word lookup needs of the main window: its result lists, its
// status line and the controls it reads. The main window plugs its widgets
// in behind these interfaces; the tests and the command-line tool plug in
// the plain ones of lookup/memory_views.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "lookup/lookup_direction.h"
#include "lookup/rich_text_view.h"
#include "settings/settings.h"

namespace lexra {

// A list of plain text rows (WordList, RelatedList, PhraseList).
class ListView {
 public:
  virtual ~ListView() = default;
  // Removes every row (and with them any selection).
  virtual void Clear() = 0;
  // Appends one row at the end.
  virtual void Add(std::string_view row) = 0;
  virtual std::size_t Count() const = 0;
  // Row i, 0 <= i < Count().
  virtual std::string Row(std::size_t i) const = 0;
};

// The one-line status text (StatusLabel). Texts begin with a space.
class StatusLine {
 public:
  virtual ~StatusLine() = default;
  virtual void SetText(std::string_view text) = 0;
  virtual std::string Text() const = 0;
};

// The controls and options a lookup reads, asked afresh at every lookup.
class LookupInputs {
 public:
  virtual ~LookupInputs() = default;
  virtual LookupDirection Direction() const = 0;
  // Whether PhraseButton is down (the phrase panel is in use).
  virtual bool PhraseButtonDown() const = 0;
  // The text of WordEdit, as typed (not trimmed, not cleaned).
  virtual std::string WordEditText() const = 0;
  // The option values; the lookup reads WordsBefore, WordsAfter,
  // MaxContainTexts, CompactMode (the current layout) and AutoRemAlpha.
  virtual const Settings& CurrentSettings() const = 0;
};

// The widgets a lookup writes to. All must outlive the lookup that uses them.
struct LookupOutputs {
  ListView& WordList;
  RichTextView& TranslationView;
  ListView& RelatedList;
  RichTextView& RelatedView;
  ListView& PhraseList;
  StatusLine& StatusLabel;
};

}  // namespace lexra
