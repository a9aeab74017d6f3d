#include "lookup/inflection_fallback.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "lookup/english_inflections.h"
#include "lookup/memory_views.h"

namespace lexra {
namespace {

struct FallbackCase {
  std::string word;
  std::set<std::string> entries;   // the words the search finds
  std::vector<std::string> tried;  // candidates searched, in order
  bool found;
};

class InflectionFallbackTable : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(InflectionFallbackTable, TriesCandidatesInRuleOrder) {
  const FallbackCase& c = GetParam();
  std::vector<std::string> tried;
  MemoryStatusLine status;
  status.SetText(" left by the search");
  auto search = [&](std::string_view w) {
    tried.emplace_back(w);
    // A real search writes the status line of the candidate it ran.
    status.SetText(c.entries.count(std::string(w)) ? " English word" : " ");
    return c.entries.count(std::string(w)) > 0;
  };
  EXPECT_EQ(InflectionFallback(c.word, search, status), c.found);
  EXPECT_EQ(tried, c.tried);
  EXPECT_EQ(status.Text(), c.found ? " English word" : " not found");
}

INSTANTIATE_TEST_SUITE_P(
    Rules, InflectionFallbackTable,
    ::testing::Values(
        // 1
        FallbackCase{"happier", {"happy"}, {"happy"}, true},
        FallbackCase{"happily", {"happy"}, {"happy"}, true},
        FallbackCase{"carried", {"carry"}, {"carry"}, true},
        // 2
        FallbackCase{"quickly", {"quick"}, {"quick"}, true},
        // 3
        FallbackCase{"running", {"run"}, {"run"}, true}, FallbackCase{"making", {"make"}, {"make"}, true},
        FallbackCase{"walking", {"walk"}, {"walke", "walk"}, true},
        FallbackCase{"walkings", {"walk"}, {"walke", "walk"}, true},
        FallbackCase{"ing", {}, {"e", ""}, false},
        FallbackCase{"ings", {}, {"e", "", "ing"}, false},  // then rule 5
        // 4: the two characters right before "ed" decide.
        FallbackCase{"stopped", {"stop"}, {"stop"}, true}, FallbackCase{"loved", {"love"}, {"love"}, true},
        FallbackCase{"called", {"call"}, {"cal", "call"}, true},  // then the word without "ed"
        FallbackCase{"passed", {}, {"pas", "pass"}, false},
        FallbackCase{"walked", {"walk"}, {"walke", "walk"}, true},
        FallbackCase{"agreed", {"agree"}, {"agree"}, true},
        FallbackCase{"agreed", {}, {"agree", "agre"}, false},
        FallbackCase{"eed", {}, {"ee", "e"}, false},  // too short for the doubled-letter test
        FallbackCase{"ed", {}, {"e", ""}, false},
        // 5, 7, 9
        FallbackCase{"cats", {"cat"}, {"cat"}, true},
        FallbackCase{"berries", {"berry"}, {"berrie", "berry"}, true},
        FallbackCase{"boxes", {"box"}, {"boxe", "box"}, true},
        FallbackCase{"horses", {"horse", "hors"}, {"horse"}, true},
        FallbackCase{"ponies", {}, {"ponie", "poni", "ponie"}, false},
        // 6
        FallbackCase{"happiest", {"happy"}, {"happy"}, true},
        // 8
        FallbackCase{"bigger", {}, {"bigg"}, false},
        // 10
        FallbackCase{"government", {"govern"}, {"govern"}, true},
        // Nothing applies.
        FallbackCase{"", {""}, {}, false}, FallbackCase{"xyz", {}, {}, false},
        // Several rules apply: every candidate of each, in rule order.
        FallbackCase{"tries", {}, {"trie", "try", "tri", "trie"}, false},
        FallbackCase{"flies", {"fly"}, {"flie", "fly"}, true}));

// With WordNet's lemmas, a rule's candidate must be a base of the part of
// speech its ending belongs to.
TEST(InflectionFallbackGuard, TriesOnlyBasesOfTheRulesPartOfSpeech) {
  const EnglishLexicon lexicon = EnglishLexicon::Parse(
      "ad n1\nadd v6\naid n5 v3\naide n1\nbig a12\nbigg n1\ndiscus n2\ndiscuss v2\ndo n1 v13\ndoe n2\n"
      "fin n3 v2\nfine a10\nhappy a4\ninn n1\nquick a5 r1\nthing n12\nwalk n7 v10\nwing n11 v3\n");
  const struct {
    std::string_view word;
    std::string_view found;  // the candidate that ends the fallback, empty for none
  } cases[] = {
      {"things", "thing"},  // not "the", which WordNet lacks and is short
      {"wings", "wing"},    // not "we"
      {"adding", "add"},    // not the noun "ad"
      {"doing", "do"},      // not the noun "doe"
      {"discussed", "discuss"},
      {"aided", "aid"},
      {"inner", ""},  // "-er" makes no word of a noun
      {"bigger", ""},  // the rule makes "bigg", a noun here
      {"happier", "happy"},
      {"quickly", "quick"},
      {"walked", "walk"},
      {"emailing", "email"},  // WordNet lacks it, but it is long enough to be a content word
  };
  const std::set<std::string, std::less<>> headwords = {
      "ad",  "add", "aid",   "aide", "bigg", "discus", "discuss", "do",    "doe",   "email", "fin",
      "fine", "happy", "inn", "quick", "the", "thing", "walk", "we", "wing"};
  for (const auto& c : cases) {
    std::string foundWord;
    MemoryStatusLine status;
    const auto search = [&](std::string_view w) {
      foundWord = std::string(w);
      return headwords.count(w) > 0;
    };
    const bool found = InflectionFallback(c.word, search, status, &lexicon);
    EXPECT_EQ(found, !c.found.empty()) << c.word;
    if (found) EXPECT_EQ(foundWord, c.found) << c.word;
  }
  // Without a lexicon every candidate is searched, as the rules alone say.
  MemoryStatusLine status;
  std::string first;
  InflectionFallback("things", [&](std::string_view w) { return first = std::string(w), true; }, status);
  EXPECT_EQ(first, "the");
}

}  // namespace
}  // namespace lexra
