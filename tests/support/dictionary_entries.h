// Small dictionaries for lookup tests, given as (headword, meaning) pairs.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "data/dictionary_set.h"

namespace lexra::testing {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Publishes `entries` into `set` in the order given (a test that wants a
// sorted set writes them sorted).
inline void PublishSet(DictionarySet& set, const Entries& entries) {
  std::vector<std::string> words, meanings;
  for (const auto& [w, m] : entries) {
    words.push_back(w);
    meanings.push_back(m);
  }
  set.Publish(TextLines::FromLines(words), TextLines::FromLines(meanings));
}

}  // namespace lexra::testing
