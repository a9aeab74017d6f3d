#include "lookup/suggestions.h"

#include <array>
#include <climits>
#include <cstdint>
#include <new>
#include <unordered_map>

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

// Walks the whole words of the first `count` lines of `lines` (runs of
// letters, A-Z folded), calling `word(text, line)` for each.
template <class Word>
void ForEachWord(const TextLines& lines, std::size_t count, Word&& word) {
  count = std::min(count, lines.size());
  if (count == 0) return;
  const char* const base = lines.data();
  const std::size_t end = lines.starts()[count];
  std::array<char, SuggestionIndex::kMaxIndexedLength + 1> folded{};
  std::size_t length = 0;  // of the current word; beyond the buffer it is only counted
  std::uint32_t line = 0;
  for (std::size_t i = 0; i <= end; ++i) {
    const auto c = i < end ? static_cast<unsigned char>(base[i]) : 0u;
    if (c != 0 && IsLetter(static_cast<unsigned char>(c))) {
      if (length < folded.size()) folded[length] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      ++length;
      continue;
    }
    if (length > 0 && length <= SuggestionIndex::kMaxIndexedLength) word(std::string_view(folded.data(), length), line);
    length = 0;
    if (c == 0) ++line;
  }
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

SuggestionIndex::SuggestionIndex(const TextLines& headwords, std::size_t count, const TextLines* otherMeanings,
                                 std::size_t otherCount)
    : headwords_(&headwords) {
  count = std::min(count, headwords.size());
  byLength_.resize(kMaxIndexedLength + 1);
  // Where each indexed headword sits, for the weights.
  struct Place {
    std::uint32_t length;
    std::uint32_t at;
    std::uint32_t lastLine;  // the meaning line that last counted for it
  };
  std::unordered_map<std::string_view, Place> places;
  const bool weigh = otherMeanings != nullptr && otherCount > 0;
  if (weigh) places.reserve(count);
  std::string_view last;
  bool haveLast = false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view w = headwords[i];
    if (w.size() > kMaxIndexedLength || HasCapitalOrBlankEnd(w)) continue;
    if (haveLast && w == last) continue;
    last = w;
    haveLast = true;
    std::vector<Entry>& bucket = byLength_[w.size()];
    if (weigh) {
      const auto [it, added] = places.try_emplace(w, Place{static_cast<std::uint32_t>(w.size()),
                                                           static_cast<std::uint32_t>(bucket.size()), UINT32_MAX});
      if (!added) continue;  // equal headwords apart from each other: once is enough
    }
    bucket.push_back(Entry{ByteMask(w), static_cast<std::uint32_t>(i), 0});
    ++size_;
  }
  if (!weigh) return;
  // Each meaning line counts once for each headword it holds.
  ForEachWord(*otherMeanings, otherCount, [&](std::string_view token, std::uint32_t line) {
    const auto it = places.find(token);
    if (it == places.end() || it->second.lastLine == line) return;
    it->second.lastLine = line;
    ++byLength_[it->second.length][it->second.at].weight;
  });
}

void BuildSuggestionIndexes(const DictionarySets& sets, SuggestionIndexes& indexes, bool english,
                            bool indonesian) {
  auto build = [](const DictionarySet& set, const DictionarySet& other) -> std::unique_ptr<SuggestionIndex> {
    const std::int32_t count = set.Count();
    if (count <= 0) return nullptr;
    const std::int32_t otherCount = other.Count();
    return std::make_unique<SuggestionIndex>(set.headwords, static_cast<std::size_t>(count),
                                             otherCount > 0 ? &other.meanings : nullptr,
                                             otherCount > 0 ? static_cast<std::size_t>(otherCount) : 0);
  };
  try {
    if (english) indexes.PublishEnglish(build(sets.EnglishSet, sets.IndonesianSet));
    if (indonesian) indexes.PublishIndonesian(build(sets.IndonesianSet, sets.EnglishSet));
  } catch (const std::bad_alloc&) {
    // Without memory for an index the lookups simply go without its suggestions.
  }
}

}  // namespace lexra
