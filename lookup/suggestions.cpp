#include "lookup/suggestions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <vector>

#include "lookup/english_inflections.h"

namespace lexra {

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
  // Headwords are short: their rows fit on the stack.
  std::array<int, 3 * 80> small;
  std::vector<int> large;
  if (3 * (m + 1) > small.size()) large.resize(3 * (m + 1));
  int* before = large.empty() ? small.data() : large.data();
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
  if (a.inflected != b.inflected) return b.inflected;
  if (a.weight != b.weight) return a.weight > b.weight;
  return a.word < b.word;
}

namespace {

// Calls onNear(i, line, distance) for each of the first `count` lines of
// `lines` that lies within `maxDistance` edits of `word`, the word itself
// left out, once `keep(i, line)` has let it through. The lines are skipped
// by their length and the bytes they hold before a distance is computed.
template <class Keep, class OnNear>
void ScanNear(const TextLines& lines, std::size_t count, std::string_view word, int maxDistance, Keep&& keep,
              OnNear&& onNear) {
  count = std::min(count, lines.size());
  if (maxDistance < 1 || count == 0) return;
  // Which bytes the word holds, folded into 64 bits (a-z a bit each). An
  // edit adds at most one byte to a text's set and takes at most one away,
  // so a line within k edits holds at most k bytes the word lacks and
  // lacks at most k bytes the word holds.
  auto bit = [](unsigned char c) {
    return std::uint64_t{1} << (c >= 'a' && c <= 'z' ? static_cast<unsigned>(c - 'a') : 26u + c % 38u);
  };
  std::uint64_t mask = 0;
  for (const char c : word) mask |= bit(static_cast<unsigned char>(c));
  const std::size_t n = word.size();
  const auto k = static_cast<std::size_t>(maxDistance);
  const std::uint32_t* const starts = lines.starts().data();
  const char* const data = lines.data();
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t length = starts[i + 1] - starts[i] - 1;
    if (length + k < n || length > n + k || length == 0) continue;
    const char* const p = data + starts[i];
    std::uint64_t held = 0;
    std::size_t foreign = 0;  // bytes of the line the word lacks
    std::size_t j = 0;
    for (; j < length; ++j) {
      const std::uint64_t b = bit(static_cast<unsigned char>(p[j]));
      held |= b;
      if ((mask & b) == 0 && ++foreign > k) break;
    }
    if (j < length || static_cast<std::size_t>(std::popcount(mask & ~held)) > k) continue;
    const std::string_view w(p, length);
    if (!keep(i, w)) continue;
    const int d = EditDistance(word, w, maxDistance);
    if (d == 0 || d > maxDistance) continue;
    onNear(i, w, d);
  }
}

}  // namespace

void FindNearHeadwords(const DictionarySet& set, std::string_view word, int maxDistance,
                       const std::function<bool(std::string_view)>& accept, std::vector<Suggestion>& out) {
  const std::int32_t published = set.Count();
  if (published <= 0) return;
  const TextLines& headwords = set.headwords;
  const std::size_t count = std::min(static_cast<std::size_t>(published), headwords.size());
  ScanNear(
      headwords, count, word, maxDistance,
      // A run of equal headwords is taken at its first entry.
      [&](std::size_t i, std::string_view w) { return !(i > 0 && headwords[i - 1] == w); },
      [&](std::size_t i, std::string_view w, int d) {
        if (!accept(w)) return;
        std::uint64_t weight = 0;
        for (std::size_t r = i; r < count && headwords[r] == w; ++r) weight += set.meanings[r].size();
        out.push_back(Suggestion{std::string(w), d,
                                 static_cast<std::uint32_t>(std::min<std::uint64_t>(weight, UINT32_MAX))});
      });
}

InflectedFormTable InflectedFormTable::Build(const DictionarySet& set, const EnglishLexicon& lexicon) {
  InflectedFormTable table;
  table.lexicon_ = &lexicon;
  table.count_ = set.Count();
  if (table.count_ <= 0) return table;
  const TextLines& headwords = set.headwords;
  const std::size_t count = std::min(static_cast<std::size_t>(table.count_), headwords.size());
  std::vector<std::string> forms;
  std::vector<std::string> made;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view w = headwords[i];
    if (w.size() < 2 || (i > 0 && headwords[i - 1] == w)) continue;
    made.clear();
    InflectedForms(w, lexicon, made);
    if (made.empty()) continue;
    std::uint64_t weight = 0;
    for (std::size_t r = i; r < count && headwords[r] == w; ++r) weight += set.meanings[r].size();
    for (std::string& f : made) {
      forms.push_back(std::move(f));
      table.weights_.push_back(static_cast<std::uint32_t>(std::min<std::uint64_t>(weight, UINT32_MAX)));
    }
  }
  table.forms_ = TextLines::FromLines(forms);
  return table;
}

void InflectedFormTable::FindNear(std::string_view word, int maxDistance,
                                  const std::function<bool(std::string_view)>& accept,
                                  std::vector<Suggestion>& out) const {
  ScanNear(
      forms_, forms_.size(), word, maxDistance, [](std::size_t, std::string_view) { return true; },
      [&](std::size_t i, std::string_view w, int d) {
        if (accept(w)) out.push_back(Suggestion{std::string(w), d, weights_[i], true});
      });
}

}  // namespace lexra
