/*
 * The default Find searches a copy of Text() with the formatting's whole-word rule.
 */
#include "lookup/rich_text_view.h"

#include "lookup/formatting_whole_word.h"

namespace lexra {

long RichTextView::Find(std::string_view what, std::size_t from) const {
  const std::string text = Text();
  return FindFormattingWholeWord(text, what, from);
}

}  // namespace lexra
