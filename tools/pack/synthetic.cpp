/*
 * Generates a reproducible made-up dictionary. A seeded xorshift generator drives MakeWord to
 * build headwords from syllables, and NaturalLess sorts them. A labelled meaning is then built for
 * each headword in sorted order. Every step draws from the one generator in a fixed sequence, so
 * the output depends only on the entry count and the seed.
 */
#include "tools/pack/synthetic.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>

namespace lexra::pack {
namespace {

// A small deterministic generator (xorshift32), so runs and machines agree.
struct Rng {
  std::uint32_t state;
  // A zero state stays zero forever, which is why a seed of 0 is replaced by 1.
  std::uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // Takes a remainder, so n must be non-zero.
  std::uint32_t Below(std::uint32_t n) { return Next() % n; }
};

constexpr std::array<std::string_view, 40> kSyllables = {
    "ba", "ka", "ma", "ta", "ra", "la", "sa", "pa", "da", "na", "be", "ke", "me", "te",
    "re", "le", "se", "pe", "ing", "er", "an", "on", "in", "un", "tri", "str", "ch", "ph",
    "qu", "wo", "yo", "zi", "gu", "ho", "ju", "vi", "ex", "ly", "ment", "ness"};
constexpr std::array<std::string_view, 6> kLabels = {"kb", "kkt", "kki", "ks", "kk", "kd"};

std::string MakeWord(Rng& rng, std::size_t minLen, std::size_t maxLen) {
  std::string w;
  const std::size_t target = minLen + rng.Below(static_cast<std::uint32_t>(maxLen - minLen + 1));
  while (w.size() < target) w += kSyllables[rng.Below(kSyllables.size())];
  // The last syllable may be cut short: a target of 5 after "ment" and "ch" keeps "mentc".
  w.resize(target);
  return w;
}

bool NaturalLess(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto ca = static_cast<unsigned char>(a[i]);
    auto cb = static_cast<unsigned char>(b[i]);
    if (ca >= 'A' && ca <= 'Z') ca += 32;
    if (cb >= 'A' && cb <= 'Z') cb += 32;
    if (ca != cb) return ca < cb;
  }
  // A prefix sorts first, and text equal apart from case is ordered by raw bytes, so "Ab" comes
  // before "ab".
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

}  // namespace

SyntheticDictionary MakeSyntheticDictionary(std::size_t entries, std::uint32_t seed) {
  Rng rng{seed == 0 ? 1u : seed};
  std::vector<std::string> words;
  words.reserve(entries);
  while (words.size() < entries) {
    std::string w = MakeWord(rng, 3, 14);
    // About one entry in fifty is a homograph of the one before it.
    if (!words.empty() && rng.Below(50) == 0) w = words.back();
    words.push_back(std::move(w));
  }
  std::sort(words.begin(), words.end(), NaturalLess);

  SyntheticDictionary out;
  out.meanings.reserve(entries);
  // Meanings are made after sorting, so meanings[i] belongs to headwords[i]; each is a label
  // followed by one to four words, as in "kb tara, mele".
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string m(kLabels[rng.Below(kLabels.size())]);
    const std::uint32_t n = 1 + rng.Below(4);
    for (std::uint32_t k = 0; k < n; ++k) {
      m += k == 0 ? " " : ", ";
      m += MakeWord(rng, 3, 10);
    }
    out.meanings.push_back(std::move(m));
  }
  out.headwords = std::move(words);
  return out;
}

}  // namespace lexra::pack
