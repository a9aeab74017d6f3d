#include "data/dictionary_set.h"

#include <algorithm>
#include <cassert>

namespace lexra {

TextLines TextLines::FromLines(const std::vector<std::string>& lines) {
  TextLines out;
  std::size_t total = 0;
  for (const auto& line : lines) total += line.size() + 1;
  out.buffer_.Reserve(total);
  out.starts_.reserve(lines.size() + 1);
  for (const auto& line : lines) {
    assert(line.find('\0') == std::string::npos);
    out.starts_.push_back(static_cast<std::uint32_t>(out.buffer_.size()));
    out.buffer_.Append(line);
    out.buffer_.PushBack('\0');
  }
  out.starts_.push_back(static_cast<std::uint32_t>(out.buffer_.size()));
  return out;
}

std::size_t TextLines::LineAt(std::size_t offset) const noexcept {
  // The last start not greater than offset.
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), static_cast<std::uint32_t>(offset));
  return static_cast<std::size_t>(it - starts_.begin()) - 1;
}

void DictionarySet::Publish(TextLines words, TextLines meaningLines) noexcept {
  assert(words.size() == meaningLines.size());
  headwords = std::move(words);
  meanings = std::move(meaningLines);
  count.store(static_cast<std::int32_t>(headwords.size()), std::memory_order_release);
}

}  // namespace lexra
