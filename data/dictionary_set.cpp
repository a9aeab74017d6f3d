/*
 * Builds TextLines from separate strings, maps a byte offset back to its line, and publishes a
 * filled DictionarySet. FromLines appends each line and its zero byte while recording each start,
 * then adds a closing start; Publish moves both lists in before the release store of count.
 */
#include "data/dictionary_set.h"

#include <algorithm>
#include <cassert>

namespace lexra {

TextLines TextLines::FromLines(const std::vector<std::string>& lines) {
  TextLines out;
  std::size_t total = 0;
  // Each line costs its bytes plus one zero byte, so each buffer is reserved once.
  for (const auto& line : lines) total += line.size() + 1;
  out.buffer_.Reserve(total);
  out.starts_.Reserve((lines.size() + 1) * sizeof(std::uint32_t));
  const auto pushStart = [&out] {
    const auto start = static_cast<std::uint32_t>(out.buffer_.size());
    out.starts_.Append(std::string_view(reinterpret_cast<const char*>(&start), sizeof start));
  };
  for (const auto& line : lines) {
    assert(line.find('\0') == std::string::npos);
    pushStart();
    out.buffer_.Append(line);
    out.buffer_.PushBack('\0');
  }
  pushStart();
  return out;
}

std::size_t TextLines::LineAt(std::size_t offset) const noexcept {
  // The last start not greater than offset.
  const auto s = starts();
  const auto it = std::upper_bound(s.begin(), s.end(), static_cast<std::uint32_t>(offset));
  return static_cast<std::size_t>(it - s.begin()) - 1;
}

void DictionarySet::Publish(TextLines words, TextLines meaningLines) noexcept {
  assert(words.size() == meaningLines.size());
  headwords = std::move(words);
  meanings = std::move(meaningLines);
  count.store(static_cast<std::int32_t>(headwords.size()), std::memory_order_release);
}

}  // namespace lexra
