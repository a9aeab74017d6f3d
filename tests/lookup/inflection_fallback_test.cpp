#include "lookup/inflection_fallback.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace lexra
