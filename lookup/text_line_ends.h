// Splitting the text of a base-form file into lines, fast enough for a
// file of a hundred thousand lines: a line ends at CR LF, at a lone LF or
// at a lone CR.
#pragma once

#include <cstring>
#include <string_view>

namespace lexra {

// Calls onLine(line) for each line of `text`, in order, without its line
// end; a line end after the last line adds no empty line.
template <class OnLine>
void ForEachLine(std::string_view text, OnLine&& onLine) {
  const char* const begin = text.data();
  const std::size_t size = text.size();
  std::size_t nextLf = 0;  // the first LF at or after the current line, or size
  bool lfKnown = false;
  std::size_t pos = 0;
  while (pos < size) {
    if (!lfKnown || nextLf < pos) {
      const void* lf = std::memchr(begin + pos, '\n', size - pos);
      nextLf = lf == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(lf) - begin);
      lfKnown = true;
    }
    // A CR before that LF ends the line first (CR LF, or a lone CR).
    const void* cr = std::memchr(begin + pos, '\r', nextLf - pos);
    const std::size_t end = cr == nullptr ? nextLf : static_cast<std::size_t>(static_cast<const char*>(cr) - begin);
    onLine(text.substr(pos, end - pos));
    pos = end;
    if (pos < size && text[pos] == '\r') ++pos;
    if (pos < size && text[pos] == '\n') ++pos;
  }
}

}  // namespace lexra
