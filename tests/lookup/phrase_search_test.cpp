/*
 * Tests WholeWordPos, which gives the one-based position of the first whole-word match or 0. Also
 * tests PhraseSearch, which fills a list view with pairs of rows drawn from the user's phrase file
 * and the published phrase set. The fixture writes the user file into its scratch directory and
 * publishes phrases into a DictionarySets of its own, one per test.
 */
#include "lookup/phrase_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/user_words.h"
#include "lookup/memory_views.h"
#include "support/scratch_dir.h"

namespace lexra {
namespace {

using namespace std::string_literals;

struct PosCase {
  std::string find;
  std::string text;
  std::size_t pos;
};

TEST(WholeWordPos, FollowsBoundaryRules) {
  // Positions are one-based. In "mau makan." the match starts at index 4 and gives 5. In "xab ab"
  // the first "ab" fails because "x" precedes it, so the second, at index 4, gives 5.
  const std::vector<PosCase> cases = {
      {"makan", "makan malam", 1},
      {"makan", "dimakan", 0},
      {"makan", "makanan", 0},
      {"makan", "mau makan.", 5},
      {"Makan", "makan malam", 0},  // case matters
      {"makan", "makan", 1},
      {"", "anything", 1},
      {"", "", 0},
      {"x", "", 0},
      {"ab", "xab ab", 5},      // position 2 fails the boundary test
      {"ab", "ab1 2ab ab", 9},  // digits are word characters
      {"ab", "-ab-", 2},
      {"ab",
       "\xE9"
       "ab \xE9",
       0},  // an accented letter is a word character on both sides
      {"ab",
       "\xE9"
       "ab ab",
       5},
      {"ab",
       "\xB2"
       "ab",
       2},                                         // superscript two is not
      {"makan malam", "kami makan malam ini", 6},  // spaces inside the find are one piece
      {"an m", "makan malam", 0},                  // ...but its ends must lie at boundaries
      {"abc", "ab", 0},
      {"a", "a", 1},
      {"a", "ba a", 4},
      {"a\0b"s, "x a\0b y"s, 3},  // bytes are bytes
  };
  for (const PosCase& c : cases) {
    EXPECT_EQ(WholeWordPos(c.find, c.text), c.pos) << "'" << c.find << "' in '" << c.text << "'";
  }
}

class PhraseSearchTest : public lexra::testing::ScratchDirTest {
 protected:
  void WriteUserPhrases(const std::string& text) {
    lexra::testing::WriteFile(dir_ / UserWordFileName(UserWordKind::Phrase), text);
  }
  void PublishPhrases(const std::vector<std::string>& phrases, const std::vector<std::string>& meanings) {
    // Phrases and meanings pair up by line index.
    sets_.PhraseSet.Publish(TextLines::FromLines(phrases), TextLines::FromLines(meanings));
  }
  bool Search(std::string_view text, FoundLanguage foundLanguage, bool idEn) {
    return PhraseSearch(text, foundLanguage, idEn, sets_.PhraseSet, dir_, list_);
  }

  DictionarySets sets_;
  MemoryListView list_;
};

TEST_F(PhraseSearchTest, Indonesian_UserPhrasesFirstThenPackedInStoredOrder) {
  WriteUserPhrases("makan siang=have lunch\r\nminum=drink\r\nmakan=eat\r\n");
  // "dimakan api" fails the boundary test. "mau makan." matches, since "." is not a word
  // character. Rows alternate phrase, then translation.
  PublishPhrases({"makan malam", "dimakan api", "mau makan."}, {"have dinner", "burnt", "want to eat."});
  EXPECT_TRUE(Search("makan", FoundLanguage::English, /*idEn=*/true));
  EXPECT_EQ(list_.Rows(),
            (std::vector<std::string>{"makan siang", "have lunch", "makan", "eat", "makan malam",
                                      "have dinner", "mau makan.", "want to eat."}));
}

TEST_F(PhraseSearchTest, English_ShowsEnglishFirstThenIndonesian) {
  WriteUserPhrases("makan siang=have lunch\r\n");
  PublishPhrases({"makan malam", "minum teh"}, {"have dinner", "drink tea"});
  EXPECT_TRUE(Search("have", FoundLanguage::English, /*idEn=*/false));
  // Searching English puts each translation before its phrase in the rows.
  EXPECT_EQ(list_.Rows(),
            (std::vector<std::string>{"have lunch", "makan siang", "have dinner", "makan malam"}));
}

TEST_F(PhraseSearchTest, FoundLanguageIndonesian_SearchesIndonesianEvenWithEnIdSelected) {
  PublishPhrases({"makan malam"}, {"have dinner"});
  EXPECT_TRUE(Search("makan", FoundLanguage::Indonesian, /*idEn=*/false));
  EXPECT_EQ(list_.Rows(), (std::vector<std::string>{"makan malam", "have dinner"}));
  // The Indonesian side is searched whatever idEn says, so an English word finds nothing.
  EXPECT_FALSE(Search("have", FoundLanguage::Indonesian, false));
}

TEST_F(PhraseSearchTest, UserValue_IsTheFirstLineOfThatNameCaseFolded) {
  // The translation shown for a user phrase is that of the first line whose
  // name matches with A-Z folded, as everywhere user words are read.
  WriteUserPhrases("Makan malam=first\r\nmakan malam=second\r\n");
  EXPECT_TRUE(Search("malam", FoundLanguage::English, true));
  // Both lines match "malam" and keep their own names. Each shows the translation of the first
  // line named "makan malam" with A-Z folded.
  EXPECT_EQ(list_.Rows(), (std::vector<std::string>{"Makan malam", "first", "makan malam", "first"}));
}

TEST_F(PhraseSearchTest, EmptyText_ListsEveryPhraseWithANonEmptySide) {
  WriteUserPhrases("a=b\r\n\r\n=only english\r\n");
  PublishPhrases({"satu", "", "tiga"}, {"one", "two", "three"});
  EXPECT_TRUE(Search("", FoundLanguage::English, true));
  // Empty text matches all, yet entries with an empty phrase are left out even when they have a
  // translation. Neither "=only english" nor the packed "" with "two" gives any rows.
  EXPECT_EQ(list_.Rows(), (std::vector<std::string>{"a", "b", "satu", "one", "tiga", "three"}));
}

TEST_F(PhraseSearchTest, NothingFound_ClearsEarlierRowsAndReturnsFalse) {
  PublishPhrases({"makan malam"}, {"have dinner"});
  list_.Add("old");
  EXPECT_FALSE(Search("tidur", FoundLanguage::English, true));
  // The earlier "old" row is removed even though the search fails.
  EXPECT_EQ(list_.Count(), 0u);
}

TEST_F(PhraseSearchTest, SetNotLoadedAndNoUserFile_FindNothing) {
  EXPECT_FALSE(Search("makan", FoundLanguage::English, true));
  EXPECT_FALSE(Search("", FoundLanguage::English, false));
  EXPECT_EQ(list_.Count(), 0u);
}

}  // namespace
}  // namespace lexra
