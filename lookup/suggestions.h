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

#include <cstddef>
#include <cstdint>
#include <functional>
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
  bool inflected = false;    // an inflected form of a headword, weighed by the headword
};

// Orders suggestions: distance, then headwords before inflected forms, then
// weight (higher first), then bytes.
bool SuggestionBefore(const Suggestion& a, const Suggestion& b) noexcept;

class EnglishLexicon;

// Appends to `out` every headword among the first Count() entries of `set`
// that lies within `maxDistance` edits of `word` (the word itself left out)
// and that `accept(headword)` lets through, with its distance and weight.
// A run of equal headwords (homographs stand next to each other) counts
// once, weighed by the size of all of its meanings. Finds nothing for
// maxDistance < 1. There is no index: the scan skips a headword by its
// length and by the bytes it holds before it computes a distance, so it
// costs about as much as one pass over the headwords; the set may still be
// loading (only the published entries are read).
void FindNearHeadwords(const DictionarySet& set, std::string_view word, int maxDistance,
                       const std::function<bool(std::string_view)>& accept, std::vector<Suggestion>& out);

// The inflected forms of the English headwords a miss also considers
// ("occurred", "coming", "definitely"): InflectedForms of each headword of
// lower-case letters a-z, with the weight of that headword (all of its
// homographs' meanings), so that a form ranks by its base's commonness.
// Built from the published entries of a set and a lexicon; a lookup builds
// it on the first miss that needs it and again when the set has grown or
// another lexicon is published.
class InflectedFormTable {
 public:
  InflectedFormTable() = default;
  // Builds the table from the first Count() entries of `set`.
  static InflectedFormTable Build(const DictionarySet& set, const EnglishLexicon& lexicon);

  // Whether the table was built from `set` as it is now and from `lexicon`.
  bool BuiltFrom(const DictionarySet& set, const EnglishLexicon* lexicon) const noexcept {
    return lexicon == lexicon_ && set.Count() == count_;
  }
  std::size_t size() const noexcept { return forms_.size(); }
  std::string_view Form(std::size_t i) const noexcept { return forms_[i]; }
  std::uint32_t Weight(std::size_t i) const noexcept { return weights_[i]; }

  // Appends to `out` every form within `maxDistance` edits of `word` (the
  // word itself left out) that `accept(form)` lets through, as
  // FindNearHeadwords does; a form made from several headwords may come
  // more than once, with the weight of each.
  void FindNear(std::string_view word, int maxDistance, const std::function<bool(std::string_view)>& accept,
                std::vector<Suggestion>& out) const;

 private:
  TextLines forms_;
  std::vector<std::uint32_t> weights_;  // one per form
  const EnglishLexicon* lexicon_ = nullptr;
  std::int32_t count_ = -1;
};

}  // namespace lexra
