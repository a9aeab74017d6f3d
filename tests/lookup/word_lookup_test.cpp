/*
 * Tests WordLookup against in-memory list, text and status views, with dictionary sets filled in
 * place and user word files written to a scratch folder. Each fixture test changes `settings()`
 * and `inputs_` between calls, and the next SearchWord or FindFromEdit call follows them. The
 * assertions read the results back from the views and from the lookup's accessors. The free
 * function ScanLinesContaining is also tested on its own. Two broader tests run searches while a
 * loader thread publishes a set, and compare the lookup with a plain entry-by-entry reference
 * search.
 */
#include "lookup/word_lookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/charset.h"
#include "data/loader_thread.h"
#include "data/user_words.h"
#include "lookup/memory_rich_text_view.h"
#include "lookup/memory_views.h"
#include "support/dictionary_entries.h"
#include "support/scratch_dir.h"
#include "tools/pack/packed_writer.h"
#include "tools/pack/synthetic.h"

namespace lexra {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using Rows = std::vector<std::string>;
using testing::Entries;

using testing::PublishSet;

// SetUp gives each test a new WordLookup over this fixture's sets, inputs and six memory outputs.
// `dir_` is the folder where WriteUser puts user word files.
class WordLookupTest : public lexra::testing::ScratchDirTest {
 protected:
  void SetUp() override {
    lookup_ = std::make_unique<WordLookup>(
        sets_, inputs_,
        LookupOutputs{wordList_, translation_, relatedList_, relatedView_, phraseList_, status_}, dir_);
  }
  // Writes the whole file for `kind` under `dir_`. The tests use lines of the form "word=meaning"
  // ending in "\r\n".
  void WriteUser(UserWordKind kind, const std::string& text) {
    lexra::testing::WriteFile(dir_ / UserWordFileName(kind), text);
  }
  Settings& settings() { return inputs_.settings; }

  // Starts empty, so the sets hold no entries until a test publishes them.
  DictionarySets sets_;
  MemoryLookupInputs inputs_;
  MemoryListView wordList_, relatedList_, phraseList_;
  MemoryRichTextView translation_, relatedView_;
  MemoryStatusLine status_;
  std::unique_ptr<WordLookup> lookup_;
};

// Entries e0 .. e9, each with meaning m0 .. m9.
Entries Numbered(int n) {
  Entries out;
  for (int i = 0; i < n; ++i) out.emplace_back("e" + std::to_string(i), "m" + std::to_string(i));
  return out;
}

// `before` and `after` go into WordsBefore and WordsAfter, and `rows` is the WordList expected for
// `word`.
struct WindowCase {
  std::string word;
  int before;
  int after;
  Rows rows;
};

// Worked example: for "e1" with 3 before and 2 after, the window runs from max(0, 1-3)=0 to min(9,
// 1+2)=3, which gives e0..e3. For "e9" with 1 before and 5 after, it gives only e8 and e9.
TEST_F(WordLookupTest, SearchWord_ShowsNeighbourWindowCutAtTheSetsEnds) {
  PublishSet(sets_.EnglishSet, Numbered(10));
  const std::vector<WindowCase> cases = {
      {"e1", 3, 2, {"e0", "e1", "e2", "e3"}},
      {"e9", 1, 5, {"e8", "e9"}},
      {"e5", 0, 0, {"e5"}},
      {"e5", 2, 1, {"e3", "e4", "e5", "e6"}},
      {"e0", 100, 100, {"e0", "e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8", "e9"}},
  };
  for (const WindowCase& c : cases) {
    settings().WordsBefore = static_cast<std::uint16_t>(c.before);
    settings().WordsAfter = static_cast<std::uint16_t>(c.after);
    EXPECT_TRUE(lookup_->SearchWord(c.word));
    EXPECT_EQ(wordList_.Rows(), c.rows) << c.word;
    ASSERT_EQ(lookup_->ShownMeanings().size(), c.rows.size());
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      // The meaning of "eN" is "mN", so dropping the leading 'e' from each row gives the digits.
      EXPECT_EQ(lookup_->ShownMeanings()[i], "m" + c.rows[i].substr(1));  // rows and meanings in pairs
    }
    // The translation is the headword, a space, then the meaning.
    EXPECT_EQ(translation_.Text(), c.word + " m" + c.word.substr(1));
    EXPECT_EQ(status_.Text(), " English word");
  }
}

// The user's "apple" row comes before the set's own "apple" in both the word list and the
// meanings, and the translation takes the user's meaning. In the related list, "big apple" from
// the user file also comes before "apples" from the set.
TEST_F(WordLookupTest, SearchWord_UserEntryComesFirstAndGivesTheTranslation) {
  WriteUser(UserWordKind::English, "apple=apel saya\r\nbig apple=kota\r\n");
  PublishSet(sets_.EnglishSet, {{"apple", "kb apel"}, {"apples", "kb apel-apel"}});
  EXPECT_TRUE(lookup_->SearchWord("apple"));
  EXPECT_EQ(wordList_.Rows(), (Rows{"apple", "apple"}));
  EXPECT_EQ(lookup_->ShownMeanings(), (Rows{"apel saya", "kb apel"}));
  EXPECT_EQ(translation_.Text(), "apple apel saya");
  EXPECT_EQ(relatedList_.Rows(), (Rows{"big apple", "apples"}));
  EXPECT_EQ(lookup_->RelatedMeanings(), (Rows{"kota", "kb apel-apel"}));
  EXPECT_EQ(relatedView_.Text(), "big apple kota");
  // The headword is bold in both views.
  ASSERT_FALSE(translation_.Runs().empty());
  // The first run covers the five bytes of "apple" from offset 0.
  EXPECT_EQ(translation_.Runs()[0].start, 0u);
  EXPECT_EQ(translation_.Runs()[0].length, 5u);
  EXPECT_TRUE(translation_.Runs()[0].bold);
}

// The user files are read again at every search, so writing or deleting one takes effect at the
// next SearchWord.
TEST_F(WordLookupTest, SearchWord_UserFilesAreReadAfreshAtEverySearch) {
  EXPECT_FALSE(lookup_->SearchWord("kucing"));
  WriteUser(UserWordKind::Indonesian, "kucing=cat\r\n");
  EXPECT_TRUE(lookup_->SearchWord("kucing"));
  EXPECT_EQ(status_.Text(), " Indonesian word");
  EXPECT_EQ(lookup_->FoundLanguage(), FoundLanguage::Indonesian);
  fs::remove(dir_ / UserWordFileName(UserWordKind::Indonesian));
  EXPECT_FALSE(lookup_->SearchWord("kucing"));
  // A search that finds nothing leaves FoundLanguage at its last value.
  EXPECT_EQ(lookup_->FoundLanguage(), FoundLanguage::Indonesian);  // kept from the last find
}

// With two words before, both rows are shown. The translation takes the meaning of the first row
// equal to "run" ignoring case, which is "Run", but prints the searched word as its headword.
TEST_F(WordLookupTest, SearchWord_TranslationTakesFirstRowEqualIgnoringCase) {
  settings().WordsBefore = 2;
  PublishSet(sets_.EnglishSet, {{"Run", "Run meaning"}, {"run", "run meaning"}});
  EXPECT_TRUE(lookup_->SearchWord("run"));
  EXPECT_EQ(wordList_.Rows(), (Rows{"Run", "run"}));
  EXPECT_EQ(translation_.Text(), "run Run meaning");
}

// In the default direction, the exact English match means the Indonesian set is never scanned, so
// "banknya" is not listed as related. Switching to IdEn scans only the Indonesian set.
TEST_F(WordLookupTest, SearchWord_AutomaticStopsAfterAnEnglishFind) {
  PublishSet(sets_.EnglishSet, {{"bank", "kb tepi"}});
  PublishSet(sets_.IndonesianSet, {{"bank", "bank"}, {"banknya", "his bank"}});
  EXPECT_TRUE(lookup_->SearchWord("bank"));
  EXPECT_EQ(wordList_.Rows(), (Rows{"bank"}));
  EXPECT_TRUE(relatedList_.Rows().empty());
  EXPECT_EQ(status_.Text(), " English word");
  EXPECT_EQ(lookup_->FoundLanguage(), FoundLanguage::English);

  inputs_.direction = LookupDirection::IdEn;
  EXPECT_TRUE(lookup_->SearchWord("bank"));
  EXPECT_EQ(relatedList_.Rows(), (Rows{"banknya"}));
  EXPECT_EQ(status_.Text(), " Indonesian word");
  EXPECT_EQ(lookup_->FoundLanguage(), FoundLanguage::Indonesian);
}

// Four related rows are allowed in total, and the count carries across sources: "catfish" from the
// user file, "cats" and "bobcat" from English, then "catat" from Indonesian. "pecatur" would be
// the fifth. "Cat" does not contain "cat" because matching is case-sensitive.
TEST_F(WordLookupTest, SearchWord_RelatedCounterRunsOnAcrossBothPasses) {
  settings().MaxContainTexts = 4;
  WriteUser(UserWordKind::English, "catfish=ikan lele\r\n");
  PublishSet(sets_.EnglishSet, {{"cats", "1"}, {"Cat", "2"}, {"bobcat", "3"}});
  PublishSet(sets_.IndonesianSet, {{"catat", "note"}, {"pecatur", "chess player"}, {"catu", "ration"}});
  EXPECT_FALSE(lookup_->SearchWord("cat"));
  EXPECT_EQ(relatedList_.Rows(), (Rows{"catfish", "cats", "bobcat", "catat"}));
  EXPECT_EQ(lookup_->RelatedMeanings(), (Rows{"ikan lele", "1", "3", "note"}));
  EXPECT_TRUE(wordList_.Rows().empty());
  EXPECT_EQ(translation_.Text(), "");
  // With no exact match, the related view shows the first related row.
  EXPECT_EQ(relatedView_.Text(), "catfish ikan lele");
  EXPECT_EQ(status_.Text(), " ");
}

// An entry equal to the word is shown and never listed as related. "RUN" contains no "run" under
// the case-sensitive match, while "Rerun" does.
TEST_F(WordLookupTest, SearchWord_EqualEntriesNeverRelatedAndContainingOnesAnywhere) {
  settings().MaxContainTexts = 100;
  PublishSet(
      sets_.EnglishSet,
      {{"run", "a"}, {"rerun", "b"}, {"runner", "c"}, {"outrunning", "d"}, {"RUN", "e"}, {"Rerun", "f"}});
  EXPECT_TRUE(lookup_->SearchWord("run"));
  EXPECT_EQ(wordList_.Rows(), (Rows{"run"}));
  EXPECT_EQ(relatedList_.Rows(), (Rows{"rerun", "runner", "outrunning", "Rerun"}));
}

// Both exact "bat" entries add their own one-after window, giving four rows. Compact mode stops
// the scan at the first match, so "bats" at index 1 is never reached as a related row.
TEST_F(WordLookupTest, SearchWord_CompactModeShowsOnlyTheFirstMatchOfASet) {
  settings().WordsAfter = 1;
  PublishSet(sets_.EnglishSet, {{"bat", "1"}, {"bats", "2"}, {"bat", "3"}, {"batik", "4"}});
  EXPECT_TRUE(lookup_->SearchWord("bat"));
  EXPECT_EQ(wordList_.Rows(), (Rows{"bat", "bats", "bat", "batik"}));
  EXPECT_EQ(relatedList_.Rows(), (Rows{"bats", "batik"}));

  settings().CompactMode = true;
  EXPECT_TRUE(lookup_->SearchWord("bat"));
  EXPECT_EQ(wordList_.Rows(), (Rows{"bat", "bats"}));
  EXPECT_TRUE(relatedList_.Rows().empty());  // the scan ended at the first match
}

// A blank word clears the shown rows and translation, but leaves the status and phrase list from
// the earlier search as they were.
TEST_F(WordLookupTest, SearchWord_BlankWordOnlyClearsTheResults) {
  PublishSet(sets_.EnglishSet, {{"a b", "1"}});
  inputs_.phraseButtonDown = true;
  EXPECT_TRUE(lookup_->SearchWord("a b"));
  phraseList_.Add("kept");
  EXPECT_FALSE(lookup_->SearchWord(" \t"));
  EXPECT_TRUE(wordList_.Rows().empty());
  EXPECT_TRUE(lookup_->ShownMeanings().empty());
  EXPECT_EQ(translation_.Text(), "");
  EXPECT_EQ(status_.Text(), " English word");
  EXPECT_EQ(phraseList_.Rows(), (Rows{"kept"}));
}

// EnId scans only English data, so the Indonesian user word is not found. The status becomes " ",
// and FoundLanguage keeps Indonesian.
TEST_F(WordLookupTest, SearchWord_EnIdNothingFound_KeepsFoundLanguage) {
  WriteUser(UserWordKind::Indonesian, "rumah=house\r\n");
  inputs_.direction = LookupDirection::IdEn;
  EXPECT_TRUE(lookup_->SearchWord("rumah"));
  inputs_.direction = LookupDirection::EnId;
  EXPECT_FALSE(lookup_->SearchWord("rumah"));
  EXPECT_EQ(status_.Text(), " ");
  EXPECT_EQ(lookup_->FoundLanguage(), FoundLanguage::Indonesian);
}

// The phrase rows show that each phrase whose meaning contains "Eat" (case-sensitive) adds two
// rows, its meaning then its headword, so six rows count as three phrases. "minum" is left out
// because "drink" does not contain "Eat".
TEST_F(WordLookupTest, SearchWord_PhraseSearchUsesWordEditTextAndCountsPhrases) {
  PublishSet(sets_.EnglishSet, {{"eat", "kkt makan"}, {"a", "art"}});
  PublishSet(sets_.PhraseSet,
             {{"makan malam", "Eat dinner"}, {"makan", "Eat"}, {"minum", "drink"}, {"x", "Eat!"}});
  inputs_.phraseButtonDown = true;
  // The phrase search gets WordEdit's text trimmed, not the prepared word.
  inputs_.wordEditText = "  Eat ";
  EXPECT_TRUE(lookup_->SearchWord("eat"));
  EXPECT_EQ(phraseList_.Rows(), (Rows{"Eat dinner", "makan malam", "Eat", "makan", "Eat!", "x"}));
  EXPECT_EQ(status_.Text(), " English word (3 Phrase)");

  // A one-letter word never starts it: the earlier phrases stay.
  inputs_.wordEditText = "a";
  EXPECT_TRUE(lookup_->SearchWord("a"));
  EXPECT_EQ(phraseList_.Count(), 6u);
  EXPECT_EQ(status_.Text(), " English word");

  // Nor does compact mode.
  settings().CompactMode = true;
  inputs_.wordEditText = "drink";
  EXPECT_FALSE(lookup_->SearchWord("drink"));
  EXPECT_EQ(phraseList_.Count(), 6u);
  EXPECT_EQ(status_.Text(), " ");

  // A phrase search that finds nothing clears the list and adds no count.
  settings().CompactMode = false;
  inputs_.wordEditText = "sleep";
  EXPECT_FALSE(lookup_->SearchWord("sleep"));
  EXPECT_EQ(phraseList_.Count(), 0u);
  EXPECT_EQ(status_.Text(), " ");

  // Without the phrase button nothing happens to the list.
  phraseList_.Add("kept");
  inputs_.phraseButtonDown = false;
  inputs_.wordEditText = "Eat";
  EXPECT_TRUE(lookup_->SearchWord("eat"));
  EXPECT_EQ(phraseList_.Rows(), (Rows{"kept"}));
}

// No set is published here, so every direction finds nothing, even with the phrase button down.
TEST_F(WordLookupTest, SearchWord_SetsNotLoadedContributeNothing) {
  for (LookupDirection d : {LookupDirection::Automatic, LookupDirection::EnId, LookupDirection::IdEn}) {
    inputs_.direction = d;
    inputs_.phraseButtonDown = true;
    inputs_.wordEditText = "word";
    EXPECT_FALSE(lookup_->SearchWord("word"));
    EXPECT_TRUE(wordList_.Rows().empty());
    EXPECT_TRUE(relatedList_.Rows().empty());
    EXPECT_EQ(status_.Text(), " ");
  }
}

// Two words after "go" show goal and goat, and the related rows are goal, goat.
// WordListSelected(2) and RelatedListSelected(1) therefore both pick goat.
TEST_F(WordLookupTest, SelectionHandlers_ShowThePickedRowsMeaning) {
  settings().WordsAfter = 2;
  PublishSet(sets_.EnglishSet, {{"go", "kki pergi"}, {"goal", "kb gol"}, {"goat", "kb kambing"}});
  EXPECT_TRUE(lookup_->SearchWord("go"));
  lookup_->WordListSelected(2);
  EXPECT_EQ(translation_.Text(), "goat kb kambing");
  lookup_->RelatedListSelected(1);
  EXPECT_EQ(relatedView_.Text(), "goat kb kambing");
  ASSERT_FALSE(relatedView_.Runs().empty());
  EXPECT_EQ(relatedView_.Runs()[0].length, 4u);  // the row's headword in bold
  // Indices past the last row leave both views as they were.
  lookup_->WordListSelected(3);                  // no such row
  lookup_->RelatedListSelected(7);
  EXPECT_EQ(translation_.Text(), "goat kb kambing");
  EXPECT_EQ(relatedView_.Text(), "goat kb kambing");
}

// Double-clicking related row 0 searches phrases for "go on". Only "jalan terus" has it in its
// meaning, and "let's go" lacks the " on". The status is not touched.
TEST_F(WordLookupTest, RelatedListDoubleClicked_SearchesPhrasesForTheRow) {
  PublishSet(sets_.EnglishSet, {{"go", "pergi"}, {"go on", "terus"}});
  PublishSet(sets_.PhraseSet, {{"jalan terus", "go on"}, {"ayo", "let's go"}});
  EXPECT_TRUE(lookup_->SearchWord("go"));
  status_.SetText(" mine");
  EXPECT_TRUE(lookup_->RelatedListDoubleClicked(0));
  EXPECT_EQ(phraseList_.Rows(), (Rows{"go on", "jalan terus"}));
  // The empty text is contained in every meaning, so both phrases are listed, giving four rows.
  EXPECT_TRUE(lookup_->RelatedListDoubleClicked(std::nullopt));  // the empty text: every phrase
  EXPECT_EQ(phraseList_.Count(), 4u);
  EXPECT_EQ(status_.Text(), " mine");
}

// FindFromEdit prepares the edit text before searching: it trims, lowercases, and drops the
// brackets and the apostrophe. LookupWord keeps that prepared word even when a shorter form is
// what was found.
TEST_F(WordLookupTest, FindFromEdit_PreparesTheTextAndFallsBackToBaseForms) {
  PublishSet(sets_.EnglishSet, {{"cat", "kb kucing"}, {"catalog", "kb katalog"}});
  inputs_.wordEditText = "  ";
  status_.SetText(" OK");
  EXPECT_FALSE(lookup_->FindFromEdit());
  EXPECT_EQ(status_.Text(), " OK");  // a blank edit does nothing

  inputs_.wordEditText = " (Cat's) ";
  EXPECT_TRUE(lookup_->FindFromEdit());  // "cats" is not found, "cat" is
  EXPECT_EQ(lookup_->LookupWord(), "cats");
  EXPECT_EQ(wordList_.Rows(), (Rows{"cat"}));
  EXPECT_EQ(status_.Text(), " English word");

  inputs_.wordEditText = "Dogs2";
  // With AutoRemAlpha on, the digit is removed, so "dogs" is looked up. With it off, the next case
  // keeps "cat2".
  EXPECT_FALSE(lookup_->FindFromEdit());
  EXPECT_EQ(lookup_->LookupWord(), "dogs");
  EXPECT_EQ(status_.Text(), " not found");

  settings().AutoRemAlpha = false;
  inputs_.wordEditText = "CAT2";
  EXPECT_FALSE(lookup_->FindFromEdit());
  EXPECT_EQ(lookup_->LookupWord(), "cat2");

  // Digits only, cleaned: the empty word clears the results and ends with " not found".
  settings().AutoRemAlpha = true;
  inputs_.wordEditText = "cat";
  EXPECT_TRUE(lookup_->FindFromEdit());
  inputs_.wordEditText = "123";
  EXPECT_FALSE(lookup_->FindFromEdit());
  EXPECT_EQ(lookup_->LookupWord(), "");
  EXPECT_TRUE(wordList_.Rows().empty());
  EXPECT_EQ(status_.Text(), " not found");
}

// An apostrophe inside a word stays part of the word when a headword has it. Only when none does
// is the word tried without it, and then through the base-form fallback.
TEST_F(WordLookupTest, FindFromEdit_AContractionIsNoOtherWord) {
  PublishSet(sets_.EnglishSet, {{"cat", "kb kucing"}, {"he'll", "kg dia akan"}, {"hell", "kb neraka"},
                                {"it's", "kg itu"}, {"its", "kg -nya"}, {"shed", "kb gudang"}});
  const struct {
    std::string_view typed;
    std::string_view shown;  // the first row of WordList
  } cases[] = {
      {"He'll", "he'll"},
      {"hell", "hell"},
      {"it\x92s", "it's"},  // the typographic apostrophe
      {"its", "its"},
      {"she'd", "shed"},    // no headword with the apostrophe: the word without it
      {"(cat's)", "cat"},   // nor without it: the fallback on "cats"
      {"'cat'", "cat"},     // quotes around the word are no apostrophes
  };
  for (const auto& c : cases) {
    inputs_.wordEditText = std::string(c.typed);
    EXPECT_TRUE(lookup_->FindFromEdit()) << c.typed;
    ASSERT_FALSE(wordList_.Rows().empty()) << c.typed;
    EXPECT_EQ(wordList_.Rows().front(), c.shown) << c.typed;
  }
}

// When every fallback candidate misses, the views keep the results of the last candidate tried.
TEST_F(WordLookupTest, FindFromEdit_FruitlessFallbackLeavesTheLastCandidatesResults) {
  PublishSet(sets_.EnglishSet, {{"bigger", "x"}, {"biggest", "y"}, {"bigg!", "z"}});
  inputs_.wordEditText = "biggerz";
  // No rule applies to "biggerz".
  EXPECT_FALSE(lookup_->FindFromEdit());
  EXPECT_EQ(status_.Text(), " not found");
  inputs_.wordEditText = "biggers";
  // "biggers" -> rule 5 tries "bigger" and finds it.
  EXPECT_TRUE(lookup_->FindFromEdit());
  EXPECT_EQ(wordList_.Rows(), (Rows{"bigger"}));
  // "biggs" tries only "bigg", which has related rows but no exact match.
  inputs_.wordEditText = "biggs";
  EXPECT_FALSE(lookup_->FindFromEdit());
  EXPECT_EQ(relatedList_.Rows(), (Rows{"bigger", "biggest", "bigg!"}));
  EXPECT_EQ(status_.Text(), " not found");
}

// A phrase list that counts how often it was refilled (every phrase search
// clears it first).
class CountingListView final : public ListView {
 public:
  void Clear() override {
    ++clears;
    rows.clear();
  }
  void Add(std::string_view row) override { rows.emplace_back(row); }
  std::size_t Count() const override { return rows.size(); }
  std::string Row(std::size_t i) const override { return rows.at(i); }
  int clears = 0;
  Rows rows;
};

// Uses its own WordLookup so that `clears` counts every phrase search.
TEST_F(WordLookupTest, FindFromEdit_FallbackWithPhrases_SearchesThePhrasesOncePerLookup) {
  CountingListView phrases;
  WordLookup lookup(sets_, inputs_,
                    LookupOutputs{wordList_, translation_, relatedList_, relatedView_, phrases, status_}, dir_);
  PublishSet(sets_.EnglishSet, {{"run", "kkt lari"}});
  PublishSet(sets_.PhraseSet, {{"lari pagi", "running in the morning"}, {"x", "no running"}});
  WriteUser(UserWordKind::Phrase, "sedang lari=running now\r\n");
  inputs_.phraseButtonDown = true;
  inputs_.direction = LookupDirection::EnId;

  inputs_.wordEditText = "running";
  // The fallback tries several candidates, but the list is cleared only once, and the rows are
  // those for "running". The user's phrase comes first, then the set's.
  EXPECT_TRUE(lookup.FindFromEdit());  // "running" not found, "run" is
  EXPECT_EQ(phrases.clears, 1);
  EXPECT_EQ(phrases.rows, (Rows{"running now", "sedang lari", "running in the morning", "lari pagi",
                                "no running", "x"}));
  EXPECT_EQ(status_.Text(), " English word (3 Phrase)");

  // "stoppings" tries "stop", "stoppe", "stopp", "stopping" and more, none
  // found: every candidate's search wants the phrases of the same text.
  inputs_.wordEditText = "stoppings";
  EXPECT_FALSE(lookup.FindFromEdit());
  // All the failed candidates of one lookup share a single phrase search, which found nothing.
  EXPECT_EQ(phrases.clears, 2);
  EXPECT_TRUE(phrases.rows.empty());
  EXPECT_EQ(status_.Text(), " not found");

  // A new lookup of the same text searches again: the files may have changed.
  WriteUser(UserWordKind::Phrase, "stoppings lagi=stoppings\r\n");
  // The same edit text again starts a new lookup, which clears and searches once more. It now
  // finds the phrase just written.
  EXPECT_FALSE(lookup.FindFromEdit());
  EXPECT_EQ(phrases.clears, 3);
  EXPECT_EQ(phrases.rows, (Rows{"stoppings", "stoppings lagi"}));

  // A double-click on RelatedList refills the list: the next search runs.
  lookup.RelatedListDoubleClicked(std::nullopt);
  EXPECT_EQ(phrases.clears, 4);
  EXPECT_FALSE(lookup.SearchWord("stoppings"));
  // After the double-click refilled the list, a search of "stoppings" clears it and searches
  // again, instead of reusing the earlier result.
  EXPECT_EQ(phrases.clears, 5);
}

// The callback gets an offset, which LineAt turns into a line index, and whether the line equals
// the needle. "aa" and "xaxa" hold several "a"s but are each reported once, and the empty line is
// skipped.
TEST(ScanLinesContaining, ReportsEachLineOnceAndStopsAtCount) {
  const TextLines lines = TextLines::FromLines({"aa", "a", "xaxa", "", "ba", "a"});
  std::vector<std::pair<std::size_t, bool>> hits;
  auto record = [&](std::size_t offset, bool exact) {
    hits.emplace_back(lines.LineAt(offset), exact);
    return true;
  };
  ScanLinesContaining(lines, 6, "a", record);
  EXPECT_EQ(hits, (std::vector<std::pair<std::size_t, bool>>{
                      {0, false}, {1, true}, {2, false}, {4, false}, {5, true}}));
  hits.clear();
  ScanLinesContaining(lines, 5, "a", record);  // the last line is not published yet
  EXPECT_EQ(hits.size(), 4u);
  hits.clear();
  ScanLinesContaining(lines, 6, "a\0"s, record);  // no line holds a zero byte
  ScanLinesContaining(lines, 6, "", record);
  ScanLinesContaining(lines, 0, "a", record);
  ScanLinesContaining(lines, 6, "aaa", record);
  EXPECT_TRUE(hits.empty());
  ScanLinesContaining(lines, 6, "a", [&](std::size_t offset, bool exact) {
    hits.emplace_back(lines.LineAt(offset), exact);
    return !exact;  // stop at the first exact line
  });
  EXPECT_EQ(hits.size(), 2u);
}

TEST(ScanLinesContaining, CountBeyondTheLinesIsCutToThem) {
  std::vector<std::size_t> hits;
  ScanLinesContaining(TextLines{}, 3, "a", [&](std::size_t offset, bool) {
    hits.push_back(offset);
    return true;
  });
  EXPECT_TRUE(hits.empty());
  const TextLines lines = TextLines::FromLines({"xa", "a"});
  ScanLinesContaining(lines, 5, "a", [&](std::size_t offset, bool) {
    hits.push_back(lines.LineAt(offset));
    return true;
  });
  EXPECT_EQ(hits, (std::vector<std::size_t>{0, 1}));
}

TEST_F(WordLookupTest, SearchWord_WhileTheLoaderRuns_SeesEachSetWholeOrNotAtAll) {
  auto d = pack::MakeSyntheticDictionary(30000, 3);
  // This puts "zzlast" as the last headword, so a search for it sees the tail of the set.
  d.headwords.back() = "zzlast";
  ASSERT_TRUE(pack::WriteBinaryFile(
      dir_ / "DataEn.dat",
      pack::BuildPackedFile(pack::JoinLines(d.headwords), pack::JoinLines(d.meanings), 0.0, 1)));
  // One word before means a hit shows two rows, and the meaning of "zzlast" is row 1.
  settings().WordsBefore = 1;
  LoaderThread loader(sets_, dir_);
  loader.Start();
  bool sawEnglish = false;
  while (true) {
    // `done` is read before the search, so after Finished turns true at least one more search
    // runs. That is why `sawEnglish` must be true by the end.
    const bool done = loader.Finished();
    // "zzlast" is the last English entry: not there at all until the set is
    // published, then there with its whole neighbour window.
    if (lookup_->SearchWord("zzlast")) {
      sawEnglish = true;
      ASSERT_EQ(wordList_.Rows().size(), 2u);
      EXPECT_EQ(lookup_->ShownMeanings()[1], d.meanings.back());
    } else {
      EXPECT_TRUE(wordList_.Rows().empty());
      EXPECT_TRUE(relatedList_.Rows().empty());
    }
    if (done) break;
  }
  loader.Wait();
  EXPECT_TRUE(sawEnglish);
}

// The lookup's results, taken by a plain entry-by-entry loop over the sets,
// to check the buffer scan against.
struct Outcome {
  bool found = false;
  FoundLanguage foundLanguage = FoundLanguage::English;
  Rows shownWords, shownMeanings, relatedWords, relatedMeanings;
  bool operator==(const Outcome&) const = default;
};

// `foundLanguage` is passed in as the lookup's current value, because a search that finds nothing
// keeps it. `related` is shared by both passes, so the limit covers their total.
Outcome NaiveSearch(const DictionarySets& sets, const MemoryLookupInputs& in, std::string_view word,
                    FoundLanguage foundLanguage) {
  Outcome out;
  out.foundLanguage = foundLanguage;
  if (TrimView(word).empty()) return out;
  std::size_t related = 0;
  auto pass = [&](const DictionarySet& set, FoundLanguage language) {
    const std::int32_t count = set.Count();
    for (std::int32_t i = 0; i < count; ++i) {
      const std::string_view w = set.Headword(i);
      if (w.find(word) == std::string_view::npos) continue;
      if (w == word) {
        out.found = true;
        out.foundLanguage = language;
        // For example, with i=1 and WordsBefore=3, first is max(0, -2)=0.
        const std::int32_t first = std::max(0, i - in.settings.WordsBefore);
        const std::int32_t last = std::min(count - 1, i + in.settings.WordsAfter);
        for (std::int32_t j = first; j <= last; ++j) {
          out.shownWords.emplace_back(set.Headword(j));
          out.shownMeanings.emplace_back(set.Meaning(j));
        }
        // In compact mode, the first exact match ends the pass. `found` is now true, so the
        // Indonesian pass is skipped as well.
        if (in.settings.CompactMode) return;
      } else if (related < in.settings.MaxContainTexts) {
        out.relatedWords.emplace_back(w);
        out.relatedMeanings.emplace_back(set.Meaning(i));
        ++related;
      }
    }
  };
  // IdEn skips English, and EnId skips Indonesian. In the default direction, Indonesian is scanned
  // only when English found nothing.
  if (in.direction != LookupDirection::IdEn) pass(sets.EnglishSet, FoundLanguage::English);
  if (!out.found && in.direction != LookupDirection::EnId)
    pass(sets.IndonesianSet, FoundLanguage::Indonesian);
  return out;
}

TEST_F(WordLookupTest, SearchWord_BufferScanAgreesWithEntryByEntryLoop) {
  // Entries at both ends and in the middle are replaced with an empty headword, a duplicate, a
  // case variant and repeated words. These test the edges between lines in the scanned buffers.
  auto english = pack::MakeSyntheticDictionary(20000, 7);
  auto indonesian = pack::MakeSyntheticDictionary(5000, 8);
  // Awkward entries at both ends of the buffers and in between.
  english.headwords.front() = "zz top";
  english.headwords.back() = "omega end";
  english.headwords[100] = "";
  english.headwords[101] = "a";
  english.headwords[102] = "a";
  english.headwords[103] = "A b";
  english.headwords[104] = "ab ab ab";
  indonesian.headwords.front() = "a";
  indonesian.headwords.back() = "zz";
  sets_.EnglishSet.Publish(TextLines::FromLines(english.headwords), TextLines::FromLines(english.meanings));
  sets_.IndonesianSet.Publish(TextLines::FromLines(indonesian.headwords),
                              TextLines::FromLines(indonesian.meanings));

  std::vector<std::string> words = {
      "zz top", "zz", "z",       "top",  "omega end",           "end", "d", "a", "b", "A", "a b", "ab",
      "ab ab",  " ",  "ab\0ab"s, "\xE9", "nothing here at all", " a"};
  for (char c = 'a'; c <= 'z'; ++c) words.emplace_back(1, c);
  // From every 211th English headword, the test takes the word, its first two bytes, its last
  // three, and the word without its first and last byte. For "abcd" these are "ab", "bcd" and
  // "bc".
  for (std::size_t i = 0; i < english.headwords.size(); i += 211) {
    const std::string& w = english.headwords[i];
    words.push_back(w);
    if (w.size() > 2) {
      words.push_back(w.substr(0, 2));
      words.push_back(w.substr(w.size() - 3));
      words.push_back(w.substr(1, w.size() - 2));
    }
  }
  for (std::size_t i = 0; i < indonesian.headwords.size(); i += 397) words.push_back(indonesian.headwords[i]);

  struct Config {
    LookupDirection direction;
    bool compact;
    int before, after, maxRelated;
  };
  // Together the configs cover each direction, compact mode, windows that run past the set's ends,
  // and a related limit of 1.
  const std::vector<Config> configs = {{LookupDirection::Automatic, false, 2, 3, 10},
                                       {LookupDirection::Automatic, true, 0, 0, 100},
                                       {LookupDirection::EnId, false, 100, 100, 1},
                                       {LookupDirection::IdEn, false, 1, 0, 100},
                                       {LookupDirection::Automatic, false, 0, 1, 100}};
  for (const Config& config : configs) {
    inputs_.direction = config.direction;
    settings().CompactMode = config.compact;
    settings().WordsBefore = static_cast<std::uint16_t>(config.before);
    settings().WordsAfter = static_cast<std::uint16_t>(config.after);
    settings().MaxContainTexts = static_cast<std::uint16_t>(config.maxRelated);
    for (const std::string& word : words) {
      // The reference result is computed before SearchWord, because it needs the FoundLanguage
      // left by the previous search.
      const Outcome expected = NaiveSearch(sets_, inputs_, word, lookup_->FoundLanguage());
      Outcome actual;
      actual.found = lookup_->SearchWord(word);
      actual.foundLanguage = lookup_->FoundLanguage();
      actual.shownWords = lookup_->ShownWords();
      actual.shownMeanings = lookup_->ShownMeanings();
      actual.relatedWords = lookup_->RelatedWords();
      actual.relatedMeanings = lookup_->RelatedMeanings();
      // ASSERT stops at the first disagreement, so the output names the word and config that
      // caused it.
      ASSERT_EQ(actual, expected) << "word '" << word << "' compact " << config.compact << " max "
                                  << config.maxRelated;
      EXPECT_EQ(wordList_.Rows(), actual.shownWords);
      EXPECT_EQ(relatedList_.Rows(), actual.relatedWords);
    }
  }
}

}  // namespace
}  // namespace lexra
