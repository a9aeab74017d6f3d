/*
 * Keeps the text beside a vector with one CharAttributes per character, plus a selection that the
 * formatting calls change through ForSelection. SetText resets the attributes and the selection
 * together, Select keeps the selection inside the text, and Runs folds the per-character
 * attributes into runs that can be checked.
 */
#include "lookup/memory_rich_text_view.h"

#include <algorithm>

namespace lexra {

void MemoryRichTextView::SetText(std::string_view text) {
  text_.assign(text);
  attributes_.assign(text_.size(), CharAttributes{});
  selStart_ = 0;
  selLength_ = 0;
}

void MemoryRichTextView::SelectAll() {
  selStart_ = 0;
  selLength_ = text_.size();
}

void MemoryRichTextView::Select(std::size_t start, std::size_t length) {
  selStart_ = std::min(start, text_.size());
  // Both bounds are cut so that ForSelection stays inside attributes_: with 5 characters,
  // Select(3, 10) gives start 3 and length 2, and Select(9, 1) gives start 5 and length 0.
  selLength_ = std::min(length, text_.size() - selStart_);
}

template <typename Apply>
void MemoryRichTextView::ForSelection(Apply apply) {
  const auto first = attributes_.begin() + static_cast<std::ptrdiff_t>(selStart_);
  std::for_each(first, first + static_cast<std::ptrdiff_t>(selLength_), apply);
}

void MemoryRichTextView::SetSelectionBold(bool bold) {
  ForSelection([bold](CharAttributes& a) { a.bold = bold; });
}

void MemoryRichTextView::SetSelectionTextColor(Color color) {
  ForSelection([color](CharAttributes& a) { a.color = color; });
}

void MemoryRichTextView::SetSelectionBackground(Color color) {
  const std::optional<Color> recorded = color == background_ ? std::nullopt : std::optional<Color>(color);
  ForSelection([&recorded](CharAttributes& a) { a.background = recorded; });
}

std::vector<Mark> MemoryRichTextView::Runs() const {
  std::vector<Mark> runs;
  const CharAttributes plain;
  std::size_t i = 0;
  while (i < attributes_.size()) {
    const CharAttributes& a = attributes_[i];
    std::size_t end = i + 1;
    while (end < attributes_.size() && attributes_[end] == a) ++end;
    // Attributes plain, bold, bold, plain give one Mark {1, 2, bold}.
    if (a != plain) runs.push_back(Mark{i, end - i, a.bold, a.color, a.background});
    i = end;
  }
  return runs;
}

}  // namespace lexra
