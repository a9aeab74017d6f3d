#include "lookup/inflection_fallback.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "lookup/english_inflections.h"

namespace lexra {
namespace {

bool EndsWith(std::string_view d, std::string_view ending) noexcept {
  return d.size() >= ending.size() && d.substr(d.size() - ending.size()) == ending;
}

bool EndsWithAny(std::string_view d, std::initializer_list<std::string_view> endings) noexcept {
  for (std::string_view e : endings) {
    if (EndsWith(d, e)) return true;
  }
  return false;
}

// d without its last k characters (k <= d.size()).
std::string Less(std::string_view d, std::size_t k) { return std::string(d.substr(0, d.size() - k)); }

// Parts of speech, one bit per WordClass.
using Classes = unsigned;
constexpr Classes Of(WordClass c) noexcept { return 1U << static_cast<unsigned>(c); }
constexpr Classes kNoun = Of(WordClass::Noun);
constexpr Classes kVerb = Of(WordClass::Verb);
constexpr Classes kAdjective = Of(WordClass::Adjective);
constexpr Classes kAdverb = Of(WordClass::Adverb);
constexpr Classes kAny = kNoun | kVerb | kAdjective | kAdverb;

// What a rule asks of its bases: the parts of speech it makes words of
// (tried first) and those it accepts when no base of those is found.
struct BaseClasses {
  Classes preferred;
  Classes accepted;
};

// Tries a rule's candidates, in order, against WordNet's lemmas: first
// those of a preferred part of speech, then the other accepted ones. A
// candidate WordNet lacks counts as accepted when it has at least four
// letters (a content word newer than WordNet); a shorter one is a grammar
// word WordNet leaves out ("the", "we") and never a base. Without lemmas
// every candidate is searched, in order.
class CandidateSearch {
 public:
  CandidateSearch(const WordSearch& search, const EnglishLexicon* lexicon)
      : search_(search), lexicon_(lexicon != nullptr && lexicon->size() > 0 ? lexicon : nullptr) {}

  bool Try(const std::vector<std::string>& candidates, BaseClasses classes) const {
    if (lexicon_ == nullptr) {
      for (const std::string& c : candidates) {
        if (search_(c)) return true;
      }
      return false;
    }
    std::vector<const std::string*> later;
    for (const std::string& c : candidates) {
      const Classes has = ClassesOf(c);
      if ((has & classes.preferred) != 0) {
        if (search_(c)) return true;
      } else if ((has & classes.accepted) != 0 || (has == 0 && c.size() >= kShortestUnknownBase)) {
        later.push_back(&c);
      }
    }
    for (const std::string* c : later) {
      if (search_(*c)) return true;
    }
    return false;
  }

 private:
  static constexpr std::size_t kShortestUnknownBase = 4;

  Classes ClassesOf(std::string_view word) const noexcept {
    const WordSenses senses = lexicon_->Senses(word);
    Classes out = 0;
    for (std::size_t c = 0; c < kWordClasses; ++c) {
      if (senses[c] != 0) out |= 1U << c;
    }
    return out;
  }

  const WordSearch& search_;
  const EnglishLexicon* lexicon_;
};

}  // namespace

bool InflectionFallback(std::string_view d, const WordSearch& search, StatusLine& status,
                        const EnglishLexicon* lexicon) {
  const std::size_t L = d.size();
  const CandidateSearch bases(search, lexicon);
  constexpr BaseClasses kVerbFirst{kVerb, kAny};
  constexpr BaseClasses kAnyBase{kAny, kAny};

  // 1: happier, carried, happily -> happy, carry.
  if (EndsWithAny(d, {"ier", "ied", "ily"}) && bases.Try({Less(d, 3) + "y"}, kAnyBase)) return true;
  // 2: quickly -> quick (brotherly -> brother after the adjectives).
  if (EndsWith(d, "ly") && bases.Try({Less(d, 2)}, {kAdjective, kNoun})) return true;
  // 3: running -> run, making -> make, walking -> walk; the same for "-ings".
  if (EndsWithAny(d, {"ing", "ings"})) {
    const std::string stem = EndsWith(d, "ing") ? Less(d, 3) : Less(d, 4);
    const std::size_t n = stem.size();
    std::vector<std::string> candidates;
    if (n >= 2 && stem[n - 1] == stem[n - 2]) candidates.push_back(stem.substr(0, n - 1));
    candidates.push_back(stem + "e");
    candidates.push_back(stem);
    if (bases.Try(candidates, kVerbFirst)) return true;
  }
  // 4: stopped -> stop (doubled letter before "ed"), then called -> call;
  // loved -> love; walked -> walk.
  if (EndsWith(d, "ed")) {
    const bool doubled = L >= 4 && d[L - 4] == d[L - 3];
    if (bases.Try(doubled ? std::vector<std::string>{Less(d, 3), Less(d, 2)}
                          : std::vector<std::string>{Less(d, 1), Less(d, 2)},
                  kVerbFirst)) {
      return true;
    }
  }
  // 5: cats -> cat.
  if (EndsWith(d, "s") && bases.Try({Less(d, 1)}, kAnyBase)) return true;
  // 6: happiest -> happy.
  if (EndsWith(d, "iest") && bases.Try({Less(d, 4) + "y"}, kAnyBase)) return true;
  // 7: berries -> berry ("nies" is deliberately not among the endings).
  if (EndsWithAny(d, {"ries", "cies", "ties", "bies", "fies", "lies"}) && bases.Try({Less(d, 3) + "y"}, kAnyBase))
    return true;
  // 8: bigger -> bigg; a comparative, or a doer (attacker -> attack), never
  // a noun's ("inner" is no form of "inn").
  if (EndsWith(d, "er") && bases.Try({Less(d, 2)}, {kAdjective | kAdverb | kVerb, 0})) return true;
  // 9: boxes -> box, then boxe.
  if (EndsWith(d, "es") && bases.Try({Less(d, 2), Less(d, 1)}, kAnyBase)) return true;
  // 10: government -> govern.
  if (EndsWith(d, "ment") && bases.Try({Less(d, 4)}, {kVerb, 0})) return true;

  status.SetText(" not found");
  return false;
}

}  // namespace lexra
