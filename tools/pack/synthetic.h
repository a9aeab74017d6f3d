// Large made-up dictionaries for benchmarks and stress tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lexra::pack {

struct SyntheticDictionary {
  std::vector<std::string> headwords;  // sorted case-insensitively, then by bytes
  std::vector<std::string> meanings;   // one per headword, in the labelled style
};

// `entries` word-like lower-case headwords (3 to 14 letters, built from
// syllables, some repeated as a real dictionary repeats homographs) with
// meanings of a grammar label and a few words. The same seed always gives
// the same dictionary.
SyntheticDictionary MakeSyntheticDictionary(std::size_t entries, std::uint32_t seed = 1);

}  // namespace lexra::pack
