// "Did you mean": the edit distance, the ranking, and the suggestions a
// miss shows in WordList, on a small dictionary.
#include "lookup/suggestions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/user_words.h"
#include "lookup/memory_rich_text_view.h"
#include "lookup/memory_views.h"
#include "lookup/word_lookup.h"
#include "support/dictionary_entries.h"
#include "support/scratch_dir.h"

namespace lexra {
namespace {

using Rows = std::vector<std::string>;
using testing::Entries;

using testing::PublishSet;

TEST(EditDistanceTest, CountsInsertionsDeletionsSubstitutionsAndSwaps) {
  struct Case {
    const char* a;
    const char* b;
    int limit;
    int distance;
  } const cases[] = {
      {"", "", 2, 0},
      {"water", "water", 2, 0},
      {"watr", "water", 2, 1},          // insertion
      {"waterr", "water", 2, 1},        // deletion
      {"wazer", "water", 2, 1},         // substitution
      {"rumha", "rumah", 2, 1},         // swap of two neighbours
      {"beutiful", "beautiful", 2, 1},  //
      {"ab", "ba", 2, 1},
      {"abcd", "badc", 3, 2},  // two swaps
      {"ca", "abc", 3, 3},     // no byte is edited twice
      {"kitten", "sitting", 3, 3},
      {"kitten", "sitting", 2, 3},  // beyond the limit: limit + 1
      {"a", "abcdef", 2, 3},        // lengths alone rule it out
      {"", "ab", 2, 2},
      {"\xE9t\xE9", "\xE9t\xE8", 1, 1},  // bytes, not letters
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EditDistance(c.a, c.b, c.limit), c.distance) << c.a << " / " << c.b;
    EXPECT_EQ(EditDistance(c.b, c.a, c.limit), c.distance) << c.b << " / " << c.a;
  }
}

TEST(EditDistanceTest, ShortWordsAllowFewerEdits) {
  const std::pair<std::size_t, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {5, 1}, {6, 2}, {30, 2}};
  for (const auto& [length, edits] : cases) EXPECT_EQ(SuggestionDistanceFor(length), edits) << length;
}

// English: "water" has the longest entry, then "war"; "wart" and "watt"
// have entries of one size, so the alphabet orders them. "Water" and
// "e-mail" can never be typed as they stand (the first never, the second
// only without clean-up). Indonesian: "rumah", and "main" as in English.
class SuggestionsTest : public lexra::testing::ScratchDirTest {
 protected:
  void SetUp() override {
    PublishSet(sets_.EnglishSet, {{"Water", "kb Air (nama)"},
                                  {"bat", "kb kelelawar"},
                                  {"beautiful", "ks cantik, indah"},
                                  {"e-mail", "kb surel"},
                                  {"main", "ks utama"},
                                  {"war", "kb perang, pertempuran"},
                                  {"wart", "kb kutil"},
                                  {"water", "kb air, perairan"},
                                  {"water", "kkt menyiram, memberi minum"},
                                  {"watt", "kb watt"}});
    PublishSet(sets_.IndonesianSet, {{"main", "play"}, {"rumah", "house, home"}});
    lexra::testing::WriteFile(dir_ / UserWordFileName(UserWordKind::Indonesian), "kucing=cat\r\n");
    lookup_ = std::make_unique<WordLookup>(
        sets_, inputs_,
        LookupOutputs{wordList_, translation_, relatedList_, relatedView_, phraseList_, status_}, dir_);
    lookup_->EnableSuggestions(true);
  }
  bool Find(const std::string& text, LookupDirection direction = LookupDirection::Automatic) {
    inputs_.direction = direction;
    inputs_.wordEditText = text;
    return lookup_->FindFromEdit();
  }
  struct Shown {
    Rows words, meanings, related;
    std::string translation, relatedView, status;
    bool operator==(const Shown&) const = default;
  };
  Shown Snapshot() const {
    return {wordList_.Rows(),    lookup_->ShownMeanings(), relatedList_.Rows(),
            translation_.Text(), relatedView_.Text(),      status_.Text()};
  }

  DictionarySets sets_;
  MemoryLookupInputs inputs_;
  MemoryListView wordList_, relatedList_, phraseList_;
  MemoryRichTextView translation_, relatedView_;
  MemoryStatusLine status_;
  std::unique_ptr<WordLookup> lookup_;
};

TEST_F(SuggestionsTest, AMissShowsTheNearHeadwordsRankedInWordList) {
  struct Case {
    const char* typed;
    LookupDirection direction;
    Rows suggestions;
  } const cases[] = {
      // Distance, then the size of the entry (both "water" lines count), then the alphabet.
      {"watr", LookupDirection::EnId, {"water", "war", "wart", "watt"}},
      {"Beutiful", LookupDirection::Automatic, {"beautiful"}},
      {"rumha", LookupDirection::Automatic, {"rumah"}},
      {"rumha", LookupDirection::IdEn, {"rumah"}},
      {"rumha", LookupDirection::EnId, {}},
      // A word of both languages is suggested once.
      {"mian", LookupDirection::Automatic, {"main"}},
      // The user's words count as headwords of their language.
      {"kucnig", LookupDirection::Automatic, {"kucing"}},
      {"kucnig", LookupDirection::EnId, {}},
      // One letter gets no suggestions; two letters, one edit.
      {"w", LookupDirection::Automatic, {}},
      {"wr", LookupDirection::Automatic, {"war"}},
      {"qqqqq", LookupDirection::Automatic, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_FALSE(Find(c.typed, c.direction));
    EXPECT_EQ(lookup_->Suggestions(), c.suggestions);
    EXPECT_EQ(wordList_.Rows(), c.suggestions);
    EXPECT_TRUE(lookup_->ShownMeanings().empty());  // no row has a meaning
    EXPECT_EQ(status_.Text(), c.suggestions.empty() ? " not found" : " not found - did you mean:");
  }
}

TEST_F(SuggestionsTest, TheCompactLayoutListsTheSuggestionsInTheTranslationView) {
  inputs_.settings.CompactMode = true;
  EXPECT_FALSE(Find("watr", LookupDirection::EnId));
  EXPECT_EQ(status_.Text(), " not found - did you mean:");
  EXPECT_EQ(translation_.Text(), "water, war, wart, watt");
  EXPECT_EQ(wordList_.Rows(), (Rows{"water", "war", "wart", "watt"}));  // shown in the full layout
  EXPECT_FALSE(Find("qqqqq"));
  EXPECT_EQ(status_.Text(), " not found");
  EXPECT_EQ(translation_.Text(), "");
  // The full layout leaves the translation view empty.
  inputs_.settings.CompactMode = false;
  EXPECT_FALSE(Find("watr", LookupDirection::EnId));
  EXPECT_EQ(translation_.Text(), "");
}

TEST_F(SuggestionsTest, OnlyHeadwordsThatTypingFindsAreSuggested) {
  // Never "Water": typing it gives "water".
  EXPECT_FALSE(Find("watr", LookupDirection::EnId));
  EXPECT_EQ(lookup_->Suggestions(), (Rows{"water", "war", "wart", "watt"}));
  // "e-mail" only while clean-up keeps the hyphen.
  inputs_.settings.AutoRemAlpha = false;
  EXPECT_FALSE(Find("e-mial"));
  EXPECT_EQ(lookup_->Suggestions(), Rows{"e-mail"});
  inputs_.settings.AutoRemAlpha = true;
  EXPECT_FALSE(Find("e-mial"));
  EXPECT_EQ(lookup_->Suggestions(), Rows{});
}

TEST_F(SuggestionsTest, AtMostTenSuggestions) {
  Entries many;
  for (const char* w : {"bad", "bag", "ban", "bar", "bas", "bay", "cat", "eat", "fat", "hat", "mat", "pat"})
    many.emplace_back(w, "x");
  DictionarySets sets;
  PublishSet(sets.EnglishSet, many);
  WordLookup lookup(sets, inputs_,
                    LookupOutputs{wordList_, translation_, relatedList_, relatedView_, phraseList_, status_},
                    dir_);
  lookup.EnableSuggestions(true);
  const std::vector<Suggestion> found = lookup.FindSuggestions("bat");
  ASSERT_EQ(found.size(), kMaxSuggestions);
  EXPECT_EQ(found.front().word, "bad");
  EXPECT_EQ(found.back().word, "hat");  // all at one distance and weight: the alphabet
}

TEST_F(SuggestionsTest, ChoosingASuggestionFindsItAsTyped) {
  EXPECT_FALSE(Find("watr"));
  lookup_->WordListSelected(0);  // a suggestion row has no meaning to show
  EXPECT_EQ(translation_.Text(), "");
  EXPECT_TRUE(Find(lookup_->Suggestions()[0]));
  EXPECT_EQ(status_.Text(), " English word");
  EXPECT_EQ(wordList_.Rows(), (Rows{"water", "water"}));
  EXPECT_TRUE(lookup_->Suggestions().empty());
}

TEST_F(SuggestionsTest, SwitchedOffOrNotEnabledAMissEndsAsItAlwaysDid) {
  for (const char* typed : {"watr", "rumha", "qqqqq", "wat"}) {
    SCOPED_TRACE(typed);
    inputs_.settings.Suggestions = true;
    lookup_->EnableSuggestions(false);
    Find(typed);
    const Shown without = Snapshot();
    EXPECT_EQ(without.status, " not found");
    lookup_->EnableSuggestions(true);
    inputs_.settings.Suggestions = false;
    Find(typed);
    EXPECT_EQ(Snapshot(), without);
    EXPECT_TRUE(lookup_->Suggestions().empty());
  }
  // A found word never gets suggestions, switched on or off.
  inputs_.settings.Suggestions = true;
  EXPECT_TRUE(Find("war"));
  EXPECT_TRUE(lookup_->Suggestions().empty());
  EXPECT_EQ(status_.Text(), " English word");
}

TEST_F(SuggestionsTest, TheDataOfTheMissStepsIsAskedForOnlyByAWordNotFoundAsTyped) {
  int loads = 0;
  lookup_->SetBeforeMissSteps([&loads] { ++loads; });
  struct Case {
    const char* typed;
    bool baseForms, suggestions;
    int loads;
  } const cases[] = {
      {"water", true, true, 0},  // found directly
      {"wars", true, true, 1},   // the inflection fallback's rules ask WordNet's lemmas
      {"wars", false, true, 0},
      {"watr", true, true, 1},  {"watr", true, false, 1},
      {"watr", false, true, 0},  // the suggestions need no data of their own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    loads = 0;
    inputs_.settings.BaseForms = c.baseForms;
    inputs_.settings.Suggestions = c.suggestions;
    Find(c.typed);
    EXPECT_EQ(loads, c.loads);
  }
}

TEST_F(SuggestionsTest, ASetStillLoadingGivesItsPublishedEntries) {
  // A set the loader has not published yet is seen empty, like any lookup sees it.
  DictionarySets sets;
  WordLookup lookup(sets, inputs_,
                    LookupOutputs{wordList_, translation_, relatedList_, relatedView_, phraseList_, status_},
                    dir_);
  lookup.EnableSuggestions(true);
  inputs_.wordEditText = "rumha";
  EXPECT_FALSE(lookup.FindFromEdit());
  EXPECT_EQ(status_.Text(), " not found");
  PublishSet(sets.IndonesianSet, {{"rumah", "house"}});
  EXPECT_FALSE(lookup.FindFromEdit());
  EXPECT_EQ(lookup.Suggestions(), Rows{"rumah"});
}

TEST(FindNearHeadwordsTest, TakesEachRunOfEqualHeadwordsOnceWithTheSizeOfAllItsMeanings) {
  DictionarySet set;
  PublishSet(set, {{"aid", ""}, {"aim", "f"}, {"air", "abc"}, {"air", "de"}, {"ait", "gh"}, {"air", "x"}});
  std::vector<Suggestion> found;
  FindNearHeadwords(
      set, "aix", 1, [](std::string_view w) { return w != "ait"; }, found);
  std::sort(found.begin(), found.end(), SuggestionBefore);
  std::vector<std::pair<std::string, std::uint32_t>> got;
  for (const Suggestion& s : found) got.emplace_back(s.word, s.weight);
  // "air" twice: a run of two (5 bytes), then a lone one apart from it (1 byte).
  EXPECT_EQ(got, (std::vector<std::pair<std::string, std::uint32_t>>{
                     {"air", 5}, {"aim", 1}, {"air", 1}, {"aid", 0}}));
  found.clear();
  FindNearHeadwords(
      set, "aix", 0, [](std::string_view) { return true; }, found);
  EXPECT_TRUE(found.empty());
}

}  // namespace
}  // namespace lexra
