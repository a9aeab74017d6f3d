// What the lookup needs of a read-only rich-text view.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "data/color.h"

namespace lexra {

// Positions and lengths count characters of the view's text, which is
// Windows-1252 and so one byte per character.
class RichTextView {
 public:
  virtual ~RichTextView() = default;

  virtual std::string Text() const = 0;
  // Replaces the whole text; the new text is plain (not bold, default colours).
  virtual void SetText(std::string_view text) = 0;
  virtual void Clear() = 0;
  virtual Color BackgroundColor() const = 0;

  virtual void SelectAll() = 0;
  virtual void Select(std::size_t start, std::size_t length) = 0;
  virtual void SetSelectionBold(bool bold) = 0;
  virtual void SetSelectionTextColor(Color color) = 0;
  virtual void SetSelectionBackground(Color color) = 0;

  // Position of the first case-sensitive whole-word match of `what` at or
  // after `from`, or -1. Views must keep the formatting's whole-word rule
  // (FindFormattingWholeWord in lookup/formatting_whole_word.h); the
  // default searches Text().
  virtual long Find(std::string_view what, std::size_t from) const;

  // Bracket one formatting pass (FormatTranslation calls them around its
  // attribute changes), so a view can hold back its layout until the pass
  // ends. The default does nothing.
  virtual void BeginFormatting() {}
  virtual void EndFormatting() {}
};

}  // namespace lexra
