// "Did you mean": headwords near a word that was not found.
//
// A word is near a headword when few single-byte edits turn one into the
// other: an insertion, a deletion, a substitution or the swap of two
// neighbouring bytes (the optimal-string-alignment form of the Damerau
// distance). How many edits are allowed depends on the word's length, so
// that a short word is not buried under every other short word.
//
// Suggestions are ranked by distance, then by how common the headword is,
// then by byte order. How common a headword is comes from the dictionary
// itself: the size of its entry (all of its homographs' meanings, in
// bytes). Common words have many senses, and a dictionary spends the most
// words on them ("water" and "war" have long entries, "watt" a short one).
#pragma once

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/dictionary_set.h"

namespace lexra {

// The most suggestions a miss shows.
inline constexpr std::size_t kMaxSuggestions = 10;

// The most edits allowed between a word of `length` bytes and a suggestion:
// none for one byte, one up to five bytes, two beyond.
constexpr int SuggestionDistanceFor(std::size_t length) noexcept {
  return length <= 1 ? 0 : length <= 5 ? 1 : 2;
}

// The optimal-string-alignment distance between `a` and `b` (insertions,
// deletions, substitutions and swaps of two neighbouring bytes, no byte
// edited twice), byte for byte; `limit` + 1 when it is larger than `limit`
// (limit >= 0), which is found without filling the whole table.
int EditDistance(std::string_view a, std::string_view b, int limit);

// One suggestion with what ranked it.
struct Suggestion {
  std::string word;
  int distance = 0;
  std::uint32_t weight = 0;  // how common: higher first
};

// Orders suggestions: distance, then weight (higher first), then bytes.
bool SuggestionBefore(const Suggestion& a, const Suggestion& b) noexcept;

// The headwords of one dictionary, grouped by length with a summary of the
// bytes each holds, so that a query compares only headwords that can be
// near it, and each with its weight. It refers to the lines of the set it
// was built from, which must outlive it and stay unchanged (a loaded set is
// read-only). Read-only once built, so any number of threads may query it.
class SuggestionIndex {
 public:
  // Indexes the first `count` headwords of `headwords` that a typed word
  // can equal (no A-Z, no blank at either end, at most kMaxIndexedLength
  // bytes); a run of equal headwords is indexed once. A headword's weight
  // is the size of its meanings (the lines of `meanings` beside it, summed
  // over such a run).
  SuggestionIndex(const TextLines& headwords, const TextLines& meanings, std::size_t count);

  static constexpr std::size_t kMaxIndexedLength = 64;

  // Appends to `out` every indexed headword within `maxDistance` edits of
  // `word` (the word itself excluded) that `accept(headword)` lets through,
  // with its distance and weight. Finds nothing for maxDistance < 1.
  template <class Accept>
  void Find(std::string_view word, int maxDistance, Accept&& accept, std::vector<Suggestion>& out) const {
    ForEachNear(word, maxDistance, [&](std::string_view w, int d, std::uint32_t weight) {
      if (accept(w)) out.push_back(Suggestion{std::string(w), d, weight});
    });
  }

  // Number of headwords indexed.
  std::size_t size() const noexcept { return size_; }

 private:
  struct Entry {
    std::uint64_t bytes;   // which bytes the headword holds (ByteMask)
    std::uint32_t line;    // its line in the set
    std::uint32_t weight;  // how common it is
  };
  template <class Hit>
  void ForEachNear(std::string_view word, int maxDistance, Hit&& hit) const;

  const TextLines* headwords_;
  std::size_t size_ = 0;
  // byLength_[n]: the entries of the headwords n bytes long.
  std::vector<std::vector<Entry>> byLength_;
};

// Which bytes `text` holds, folded into 64 bits (a-z have a bit each). Each
// edit adds at most one byte to a text's set and removes at most one, so
// two texts within d edits differ in at most d bits each way.
std::uint64_t ByteMask(std::string_view text) noexcept;

template <class Hit>
void SuggestionIndex::ForEachNear(std::string_view word, int maxDistance, Hit&& hit) const {
  if (maxDistance < 1 || word.size() > kMaxIndexedLength + static_cast<std::size_t>(maxDistance)) return;
  const std::uint64_t mask = ByteMask(word);
  const std::size_t k = static_cast<std::size_t>(maxDistance);
  const std::size_t low = word.size() > k ? word.size() - k : 1;
  const std::size_t high = std::min(word.size() + k, byLength_.size() - 1);
  for (std::size_t n = low; n <= high && n < byLength_.size(); ++n) {
    for (const Entry& e : byLength_[n]) {
      if (std::popcount(mask & ~e.bytes) > maxDistance || std::popcount(e.bytes & ~mask) > maxDistance)
        continue;
      const std::string_view w = (*headwords_)[e.line];
      const int d = EditDistance(word, w, maxDistance);
      if (d == 0 || d > maxDistance) continue;
      hit(w, d, e.weight);
    }
  }
}

// The indexes of the two dictionaries, each published once by the thread
// that builds it and read by lookups without waiting: an index is reachable
// only once complete (release store, acquire load); until then lookups go
// without suggestions from it. Destroy only after the builder has ended.
class SuggestionIndexes {
 public:
  SuggestionIndexes() = default;
  SuggestionIndexes(const SuggestionIndexes&) = delete;
  SuggestionIndexes& operator=(const SuggestionIndexes&) = delete;

  // Builder only, at most once each; a null index publishes nothing.
  void PublishEnglish(std::unique_ptr<SuggestionIndex> index) noexcept { Publish(english_, index); }
  void PublishIndonesian(std::unique_ptr<SuggestionIndex> index) noexcept { Publish(indonesian_, index); }

  const SuggestionIndex* English() const noexcept { return english_.ready.load(std::memory_order_acquire); }
  const SuggestionIndex* Indonesian() const noexcept {
    return indonesian_.ready.load(std::memory_order_acquire);
  }

 private:
  struct Slot {
    std::unique_ptr<SuggestionIndex> owned;
    std::atomic<const SuggestionIndex*> ready{nullptr};
  };
  static void Publish(Slot& slot, std::unique_ptr<SuggestionIndex>& index) noexcept {
    if (!index || slot.owned) return;
    slot.owned = std::move(index);
    slot.ready.store(slot.owned.get(), std::memory_order_release);
  }
  Slot english_;
  Slot indonesian_;
};

// Builds the index of each dictionary `english` / `indonesian` asks for
// from its set as loaded (a set that is not loaded gets none) and
// publishes it.
void BuildSuggestionIndexes(const DictionarySets& sets, SuggestionIndexes& indexes, bool english = true,
                            bool indonesian = true);

}  // namespace lexra
