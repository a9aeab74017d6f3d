// The in-memory form of one packed dictionary.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/text_buffer.h"

namespace lexra {

// A list of lines kept as one text buffer plus an index of line starts, so
// a list of a million entries costs two allocations, not a million.
// Every line in the buffer is followed by a zero byte; starts() has one
// entry more than there are lines, the last pointing just past the final
// zero. Lines never contain a zero byte themselves.
class TextLines {
 public:
  TextLines() = default;

  // Splits a decoded block into lines: a line ends at CR, one LF right
  // after a CR belongs to the line end, a lone LF is an ordinary character,
  // empty lines between line ends are entries, a line end after the last
  // line adds no empty entry, and a zero byte at the start of a line ends
  // the text.
  static TextLines Split(std::string_view text);

  // Builds a list from separate lines (tests and tools); no line may hold
  // a zero byte.
  static TextLines FromLines(const std::vector<std::string>& lines);

  // Adopts a text and its index of line starts (32-bit offsets, as bytes)
  // as they are: the decoded-data cache's reader, which has checked that
  // the starts begin at 0, rise, end at the text's size and that a zero
  // byte ends every line.
  static TextLines FromParts(TextBuffer text, TextBuffer starts) noexcept {
    TextLines out;
    out.buffer_ = std::move(text);
    out.starts_ = std::move(starts);
    return out;
  }

  std::size_t size() const noexcept { return starts().empty() ? 0 : starts().size() - 1; }
  bool empty() const noexcept { return size() == 0; }

  std::string_view operator[](std::size_t i) const noexcept {
    const std::uint32_t* const s = Starts();
    return std::string_view(buffer_.data() + s[i], s[i + 1] - s[i] - 1);
  }

  // The whole buffer, lines separated by zero bytes: lookups scan it as one
  // piece and map a hit back to its line with LineAt.
  const char* data() const noexcept { return buffer_.data(); }
  std::size_t bytes() const noexcept { return starts().empty() ? 0 : starts().back(); }
  std::span<const std::uint32_t> starts() const noexcept {
    return {Starts(), starts_.size() / sizeof(std::uint32_t)};
  }

  // Index of the line that holds byte `offset` of data() (offset < bytes()).
  std::size_t LineAt(std::size_t offset) const noexcept;

 private:
  friend class LineSplitter;  // the loader's splitter, which builds the list while decoding
  const std::uint32_t* Starts() const noexcept {
    return reinterpret_cast<const std::uint32_t*>(starts_.data());
  }

  TextBuffer buffer_;
  // The line starts, as 32-bit offsets: a buffer of their bytes, so that the
  // index too grows without copying while the loader fills it.
  TextBuffer starts_;
};

// One dictionary: `headwords` and `meanings` are parallel (entry i of one
// belongs to entry i of the other) and `count` is how many entries a reader
// may touch. The loader fills both lists first and publishes `count` last
// with a release store, so a lookup that acquire-loads `count` never sees a
// half-built set; before that `count` is 0 and every scan is empty.
struct DictionarySet {
  TextLines headwords;
  TextLines meanings;
  std::atomic<std::int32_t> count{0};

  // The number of entries a reader may touch (acquire load).
  std::int32_t Count() const noexcept { return count.load(std::memory_order_acquire); }
  std::string_view Headword(std::int32_t i) const noexcept { return headwords[static_cast<std::size_t>(i)]; }
  std::string_view Meaning(std::int32_t i) const noexcept { return meanings[static_cast<std::size_t>(i)]; }

  // Loader only, once per set: takes two lists of equal length and
  // publishes them.
  void Publish(TextLines words, TextLines meaningLines) noexcept;
};

// The three sets of the program.
struct DictionarySets {
  DictionarySet EnglishSet;     // "DataEn.dat": English headwords, Indonesian meanings
  DictionarySet IndonesianSet;  // "DataId.dat": Indonesian headwords, English meanings
  DictionarySet PhraseSet;      // "DataPr.dat": Indonesian phrases, English meanings
};

}  // namespace lexra
