// `LineSplitter`: splits a decoded dictionary block into a TextLines while
// the text is still arriving.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/dictionary_set.h"
#include "data/text_buffer.h"

namespace lexra {

// Splits each decoded piece while it is still in the cache. The text grows
// at its end; after each piece the caller calls Feed, and Finish once at
// the end. The lines follow TextLines::Split's rules. Bytes already fed are
// rewritten in place (lines moved down, line ends turned into zeros), so
// the caller only ever appends. Keeping capacity() > size() spares Finish a
// regrowth.
//
// Contract: the line index is sized from the text actually fed (the line
// density seen so far, applied to the room the text buffer already has) and
// at least doubles when it grows, so its memory stays within a small factor
// of the text buffer, whatever the text is expected to become. Feed and
// Finish may throw std::bad_alloc; the splitter and the text are then only
// fit to be dropped.
class LineSplitter {
 public:
  // Longest text the 32-bit line index can hold, with its final zero.
  static constexpr std::size_t kMaxText = 0xFFFFFFFEu;

  LineSplitter() = default;
  // Splits the lines that `text` now completes; text.size() <= kMaxText.
  void Feed(TextBuffer& text);
  // The lines of the whole text; takes the text's storage.
  TextLines Finish(TextBuffer text);

 private:
  void GrowIndex(const char* text, std::size_t fed, std::size_t room);

  std::size_t read_ = 0;   // next byte to scan
  std::size_t write_ = 0;  // where it goes; never past read_
  std::size_t lines_ = 0;  // lines started so far; starts_ has room ahead of them
  bool lineOpen_ = false;  // a line has started and not ended yet
  bool skipLf_ = false;    // the last piece ended with a CR: an LF next belongs to it
  bool ended_ = false;     // a zero byte ended the text
  TextBuffer starts_;      // the line starts, 32 bits each, in its capacity()
};

}  // namespace lexra
