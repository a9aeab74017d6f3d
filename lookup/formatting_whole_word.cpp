#include "lookup/formatting_whole_word.h"

#include "data/charset.h"

namespace lexra {

namespace {

bool IsWord(char c) noexcept { return IsWordChar(static_cast<unsigned char>(c)); }

}  // namespace

bool IsFormattingWholeWordAt(std::string_view text, std::size_t start, std::size_t length) noexcept {
  const std::size_t end = start + length;
  const bool startOk = start == 0 || !IsWord(text[start - 1]) || !IsWord(text[start]);
  const bool endOk = end == text.size() || !IsWord(text[end]) || !IsWord(text[end - 1]);
  return startOk && endOk;
}

long FindFormattingWholeWord(std::string_view text, std::string_view what, std::size_t from) noexcept {
  if (what.empty() || from >= text.size()) return -1;
  // string_view::find looks for the first byte with memchr and compares the
  // rest only there, so a miss costs one pass over the text.
  for (std::size_t pos = text.find(what, from); pos != std::string_view::npos;
       pos = text.find(what, pos + 1)) {
    if (IsFormattingWholeWordAt(text, pos, what.size())) return static_cast<long>(pos);
  }
  return -1;
}

}  // namespace lexra
