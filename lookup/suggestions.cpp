#include "lookup/suggestions.h"

#include <array>
#include <climits>
#include <cstdint>
#include <new>

#include "data/charset.h"

namespace lexra {
namespace {

bool HasCapitalOrBlankEnd(std::string_view w) noexcept {
  if (w.empty() || static_cast<unsigned char>(w.front()) <= 32 || static_cast<unsigned char>(w.back()) <= 32)
    return true;
  for (const char c : w) {
    if (c >= 'A' && c <= 'Z') return true;
  }
  return false;
}

}  // namespace

int EditDistance(std::string_view a, std::string_view b, int limit) {
  if (limit < 0) limit = 0;
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  const std::size_t diff = n > m ? n - m : m - n;
  if (diff > static_cast<std::size_t>(limit)) return limit + 1;
  if (n == 0 || m == 0) return static_cast<int>(n + m);
  // Three rows of the table: i - 2, i - 1 and i. Cells beyond the limit are
  // capped at limit + 1, so the values stay small whatever the lengths.
  const int over = limit + 1;
  std::vector<int> buffer(3 * (m + 1));
  int* before = buffer.data();
  int* previous = before + (m + 1);
  int* current = previous + (m + 1);
  for (std::size_t j = 0; j <= m; ++j) previous[j] = std::min(static_cast<int>(j), over);
  for (std::size_t i = 1; i <= n; ++i) {
    current[0] = std::min(static_cast<int>(i), over);
    int rowMin = current[0];
    for (std::size_t j = 1; j <= m; ++j) {
      const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
      int v = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) v = std::min(v, before[j - 2] + 1);
      current[j] = std::min(v, over);
      rowMin = std::min(rowMin, current[j]);
    }
    // Every path to the last cell crosses this row at a cost of at least rowMin.
    if (rowMin > limit) return over;
    int* spare = before;
    before = previous;
    previous = current;
    current = spare;
  }
  return previous[m];
}

bool SuggestionBefore(const Suggestion& a, const Suggestion& b) noexcept {
  if (a.distance != b.distance) return a.distance < b.distance;
  if (a.weight != b.weight) return a.weight > b.weight;
  return a.word < b.word;
}

std::uint64_t ByteMask(std::string_view text) noexcept {
  std::uint64_t mask = 0;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    const unsigned bit = c >= 'a' && c <= 'z' ? static_cast<unsigned>(c - 'a') : 26u + c % 38u;
    mask |= std::uint64_t{1} << bit;
  }
  return mask;
}

SuggestionIndex::SuggestionIndex(const TextLines& headwords, const TextLines& meanings, std::size_t count)
    : headwords_(&headwords) {
  count = std::min({count, headwords.size(), meanings.size()});
  byLength_.resize(kMaxIndexedLength + 1);
  // Sized first, so that no bucket grows by copying.
  std::array<std::size_t, kMaxIndexedLength + 1> lengths{};
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t n = headwords[i].size();
    if (n <= kMaxIndexedLength) ++lengths[n];
  }
  for (std::size_t n = 0; n <= kMaxIndexedLength; ++n) byLength_[n].reserve(lengths[n]);

  Entry* previous = nullptr;  // the entry of the headword indexed last
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view w = headwords[i];
    if (w.size() > kMaxIndexedLength || HasCapitalOrBlankEnd(w)) continue;
    const auto weight = static_cast<std::uint32_t>(std::min<std::size_t>(meanings[i].size(), UINT32_MAX / 2));
    // Homographs stand next to each other: one entry, weighed by all of their meanings.
    if (previous != nullptr && (*headwords_)[previous->line] == w) {
      previous->weight += weight;
      continue;
    }
    std::vector<Entry>& bucket = byLength_[w.size()];
    bucket.push_back(Entry{ByteMask(w), static_cast<std::uint32_t>(i), weight});
    previous = &bucket.back();
    ++size_;
  }
}

void BuildSuggestionIndexes(const DictionarySets& sets, SuggestionIndexes& indexes, bool english,
                            bool indonesian) {
  auto build = [](const DictionarySet& set) -> std::unique_ptr<SuggestionIndex> {
    const std::int32_t count = set.Count();
    if (count <= 0) return nullptr;
    return std::make_unique<SuggestionIndex>(set.headwords, set.meanings, static_cast<std::size_t>(count));
  };
  try {
    if (english) indexes.PublishEnglish(build(sets.EnglishSet));
    if (indonesian) indexes.PublishIndonesian(build(sets.IndonesianSet));
  } catch (const std::bad_alloc&) {
    // Without memory for an index the lookups simply go without its suggestions.
  }
}

}  // namespace lexra
