// The steps after the inflection fallback (irregular English forms,
// Indonesian stems) with fixed sources, and the sources themselves.
#include "lookup/base_forms.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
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
using Forms = std::map<std::string, std::vector<std::string>, std::less<>>;

using testing::PublishSet;

const char* DirectionName(LookupDirection d) {
  switch (d) {
    case LookupDirection::Automatic:
      return "auto";
    case LookupDirection::EnId:
      return "en-id";
    case LookupDirection::IdEn:
      return "id-en";
  }
  return "?";
}

// A dictionary in which "main" is both an English word (chief) and an
// Indonesian one (play), and a lookup whose base-form sources give fixed
// forms.
class BaseFormStepsTest : public lexra::testing::ScratchDirTest {
 protected:
  void SetUp() override {
    PublishSet(sets_.EnglishSet, {{"child", "kb anak"},
                                  {"go", "kkt pergi"},
                                  {"good", "ks baik"},
                                  {"main", "ks utama"},
                                  {"walk", "kkt berjalan"},
                                  {"wood", "kb kayu"}});
    PublishSet(
        sets_.IndonesianSet,
        {{"anak", "child"}, {"buku", "book"}, {"main", "play"}, {"makan", "eat"}, {"memakan", "eat up"}});
    lexra::testing::WriteFile(dir_ / UserWordFileName(UserWordKind::Indonesian), "kucing=cat\r\n");
    auto english = std::make_unique<FixedBaseForms>(Forms{
        {"children", {"child"}},
        {"went", {"go"}},
        {"better", {"gooder", "good"}},  // the first is no entry: the second is tried
        {"wentwent", {"wentwent", "went", "go"}},
        {"walked", {"wood"}},   // the rules find "walk" first
        {"xyzs", {"oo"}},       // "oo" is in "good" and "wood", never equal to an entry
        {"bukunya", {"buku"}},  // an Indonesian word: no English entry
        {"walkz", {"walk"}},
    });
    auto indonesian = std::make_unique<FixedBaseForms>(Forms{
        {"bukunya", {"buku"}},
        {"permainannya", {"main"}},
        {"dimakan", {"dimakan", "makan"}},
        {"memakannya", {"memakan", "makan"}},
        {"kucingnya", {"kucing"}},
        {"children", {"anak"}},
        {"xyzs", {"ak"}},
    });
    english_ = english.get();
    indonesian_ = indonesian.get();
    sources_.PublishEnglish(std::move(english));
    sources_.PublishIndonesian(std::move(indonesian));
    lookup_ = MakeLookup();
    lookup_->SetBaseForms(&sources_);
  }
  std::unique_ptr<WordLookup> MakeLookup() {
    return std::make_unique<WordLookup>(
        sets_, inputs_,
        LookupOutputs{wordList_, translation_, relatedList_, relatedView_, phraseList_, status_}, dir_);
  }
  Settings& settings() { return inputs_.settings; }
  bool Find(const std::string& text, LookupDirection direction = LookupDirection::Automatic) {
    inputs_.direction = direction;
    inputs_.wordEditText = text;
    return lookup_->FindFromEdit();
  }
  // Everything a lookup shows, for comparing two lookups.
  struct Shown {
    Rows words, meanings, related, phrases;
    std::string translation, relatedView, status;
    std::size_t marks;
    bool operator==(const Shown&) const = default;
  };
  Shown Snapshot() const {
    return {wordList_.Rows(),    lookup_->ShownMeanings(), relatedList_.Rows(), phraseList_.Rows(),
            translation_.Text(), relatedView_.Text(),      status_.Text(),      translation_.Runs().size()};
  }

  DictionarySets sets_;
  MemoryLookupInputs inputs_;
  MemoryListView wordList_, relatedList_, phraseList_;
  MemoryRichTextView translation_, relatedView_;
  MemoryStatusLine status_;
  BaseFormSources sources_;
  FixedBaseForms* english_ = nullptr;
  FixedBaseForms* indonesian_ = nullptr;
  std::unique_ptr<WordLookup> lookup_;
};

TEST_F(BaseFormStepsTest, FindFromEdit_TriesBaseFormsInTheLanguagesTheDirectionAllows) {
  struct Case {
    std::string word;
    LookupDirection direction;
    std::string status;
    std::string translation;  // empty when nothing is found
  };
  const std::vector<Case> cases = {
      // Irregular English forms, searched as English words.
      {"children", LookupDirection::Automatic, " English word", "child kb anak"},
      {"went", LookupDirection::EnId, " English word", "go kkt pergi"},
      {"better", LookupDirection::Automatic, " English word", "good ks baik"},
      {"wentwent", LookupDirection::Automatic, " English word", "go kkt pergi"},
      // Indonesian stems, searched as Indonesian words only: "main" is play.
      {"bukunya", LookupDirection::Automatic, " Indonesian word", "buku book"},
      {"bukunya", LookupDirection::IdEn, " Indonesian word", "buku book"},
      {"permainannya", LookupDirection::Automatic, " Indonesian word", "main play"},
      {"dimakan", LookupDirection::IdEn, " Indonesian word", "makan eat"},
      {"memakannya", LookupDirection::Automatic, " Indonesian word", "memakan eat up"},
      {"kucingnya", LookupDirection::Automatic, " Indonesian word", "kucing cat"},  // the user's own word
      // Under Indonesian-English only the stems are asked.
      {"children", LookupDirection::IdEn, " Indonesian word", "anak child"},
      // Direction limits.
      {"bukunya", LookupDirection::EnId, " not found", ""},
      {"went", LookupDirection::IdEn, " not found", ""},
      // Found by no step.
      {"qzxqzx", LookupDirection::Automatic, " not found", ""},
      {"xyzs", LookupDirection::Automatic, " not found", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word + " " + DirectionName(c.direction));
    EXPECT_EQ(Find(c.word, c.direction), !c.translation.empty());
    EXPECT_EQ(status_.Text(), c.status);
    if (!c.translation.empty()) {
      EXPECT_EQ(translation_.Text(), c.translation);
      EXPECT_EQ(lookup_->FoundLanguage(),
                c.status == " Indonesian word" ? FoundLanguage::Indonesian : FoundLanguage::English);
    }
  }
}

TEST_F(BaseFormStepsTest, FindFromEdit_SourcesOfADirectionNotAllowedAreNeverAsked) {
  Find("bukunya", LookupDirection::EnId);
  Find("went", LookupDirection::EnId);
  EXPECT_EQ(indonesian_->Calls(), 0);
  Find("children", LookupDirection::IdEn);
  EXPECT_EQ(english_->Calls(), 2);  // only the two English-Indonesian lookups
}

TEST_F(BaseFormStepsTest, FindFromEdit_WordFoundWithoutTheStepsIsUntouched) {
  const std::vector<std::string> words = {"walked", "memakan", "main", "good"};
  for (const std::string& word : words) {
    SCOPED_TRACE(word);
    EXPECT_TRUE(Find(word));
    lookup_->SetBaseForms(nullptr);
    Find(word);
    const Shown without = Snapshot();
    lookup_->SetBaseForms(&sources_);
    Find(word);
    EXPECT_EQ(Snapshot(), without);
  }
  EXPECT_EQ(english_->Calls(), 0);
  EXPECT_EQ(indonesian_->Calls(), 0);
  EXPECT_EQ(translation_.Text(), "good ks baik");
}

TEST_F(BaseFormStepsTest, FindFromEdit_NothingFoundLeavesWhatTheFallbackShowed) {
  // "xyzs" makes the fallback try "xyz"; the sources then give forms that
  // are only parts of entries. A search of them would list related rows;
  // they are ruled out without one.
  settings().MaxContainTexts = 10;
  inputs_.phraseButtonDown = true;
  lookup_->SetBaseForms(nullptr);
  EXPECT_FALSE(Find("xyzs"));
  const Shown without = Snapshot();
  lookup_->SetBaseForms(&sources_);
  EXPECT_FALSE(Find("xyzs"));
  EXPECT_EQ(Snapshot(), without);
  EXPECT_EQ(status_.Text(), " not found");
  EXPECT_EQ(english_->Calls(), 1);
  EXPECT_EQ(indonesian_->Calls(), 1);
}

TEST_F(BaseFormStepsTest, FindFromEdit_FoundFormShowsExactlyAsAFallbackBaseForm) {
  settings().WordsBefore = 1;
  settings().WordsAfter = 1;
  EXPECT_TRUE(Find("walked"));  // the fallback's rule 4 finds "walk"
  const Shown byRules = Snapshot();
  EXPECT_TRUE(Find("walkz"));  // no rule applies; the English source gives "walk"
  EXPECT_EQ(Snapshot(), byRules);
  EXPECT_EQ(wordList_.Rows(), (Rows{"main", "walk", "wood"}));
}

TEST_F(BaseFormStepsTest, FindFromEdit_SwitchOffOrNoSourcesGivesTheOldAnswers) {
  const std::vector<std::string> words = {"children", "bukunya", "permainannya"};
  auto notFoundEverywhere = [&] {
    for (const std::string& word : words) {
      SCOPED_TRACE(word);
      EXPECT_FALSE(Find(word));
      EXPECT_EQ(status_.Text(), " not found");
    }
  };
  settings().BaseForms = false;
  notFoundEverywhere();
  EXPECT_EQ(english_->Calls() + indonesian_->Calls(), 0);

  settings().BaseForms = true;
  lookup_->SetBaseForms(nullptr);
  notFoundEverywhere();

  BaseFormSources nothingLoaded;  // the loader has not published (or found) anything
  lookup_->SetBaseForms(&nothingLoaded);
  notFoundEverywhere();

  lookup_->SetBaseForms(&sources_);
  EXPECT_TRUE(Find("children"));
}

TEST_F(BaseFormStepsTest, FindFromEdit_WordEmptyAfterCleanUpAsksNoSource) {
  EXPECT_FALSE(Find("123"));
  EXPECT_EQ(status_.Text(), " not found");
  EXPECT_EQ(english_->Calls() + indonesian_->Calls(), 0);
}

TEST_F(BaseFormStepsTest, ClipboardLookup_BehavesLikeATypedOne) {
  for (const std::string word : {"children", "permainannya", "qzxqzx"}) {
    SCOPED_TRACE(word);
    const bool typed = Find(word);
    const Shown shown = Snapshot();
    // The clipboard watcher: the word into WordEdit, LookupWord stored
    // before its search, then the fallback.
    lookup_->SetLookupWord(word);
    const bool copied = lookup_->SearchWord(word) || lookup_->RunInflectionFallback();
    EXPECT_EQ(copied, typed);
    EXPECT_EQ(Snapshot(), shown);
  }
}

TEST_F(BaseFormStepsTest, FindFromEdit_SourcesPublishedWhileLookingUpAreUsedOnceThere) {
  // A loader publishes while the user-interface thread looks words up: each
  // lookup either skips the step or uses a complete source.
  BaseFormSources late;
  lookup_->SetBaseForms(&late);
  std::atomic<bool> go{false};
  std::thread loader([&] {
    while (!go.load()) std::this_thread::yield();
    late.PublishEnglish(std::make_unique<FixedBaseForms>(Forms{{"children", {"child"}}}));
  });
  go.store(true);
  for (int i = 0; i < 2000; ++i) {
    const bool found = Find("children");
    EXPECT_EQ(status_.Text(), found ? " English word" : " not found");
    if (found) break;
  }
  loader.join();
  EXPECT_TRUE(Find("children"));
  EXPECT_EQ(translation_.Text(), "child kb anak");
}

TEST(EnglishExceptionsTest, Parse_MergesLinesAndSkipsWhatIsNoEntry) {
  struct Case {
    std::string text;
    std::string word;
    Rows bases;
  };
  const std::vector<Case> cases = {
      {"went\tgo\r\n", "went", {"go"}},
      {"went\tgo", "went", {"go"}},                // last line without a line end
      {"a\tb\rwent\tgo\rc\td", "went", {"go"}},    // CR alone ends a line
      {"a\tb\nwent\tgo\nc\td\n", "went", {"go"}},  // so does LF
      {"better\tgood\twell\r\nbetter\twell\tbest\r\n", "better", {"good", "well", "best"}},
      {"form\t\tbase\t\r\n", "form", {"base"}},  // empty fields
      {"acer\tacer\r\n", "acer", {}},            // a base equal to its form
      {"#went\tgo\r\n", "#went", {}},            // a comment
      {"went\r\n", "went", {}},                  // no base
      {"\tgo\r\n", "", {}},                      // no form
      {"attorneys general\tattorney general\r\n", "attorneys general", {"attorney general"}},
      {"went\tgo\r\n", "Went", {}},  // byte for byte
      {std::string("went\tg\0o\r\n", 10), "went", {std::string("g\0o", 3)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EnglishExceptions e = EnglishExceptions::Parse(c.text);
    EXPECT_EQ(e.BaseForms(c.word), c.bases);
  }
  EXPECT_EQ(EnglishExceptions::Parse("# notice\r\n\r\na\tb\r\nc\tc\r\nd\te\r\n").size(), 2u);
}

TEST(BaseFormSourcesTest, Publish_OnceEachAndNeverANullSource) {
  BaseFormSources sources;
  EXPECT_EQ(sources.English(), nullptr);
  EXPECT_EQ(sources.Indonesian(), nullptr);
  sources.PublishEnglish(nullptr);
  EXPECT_EQ(sources.English(), nullptr);
  auto first = std::make_unique<FixedBaseForms>();
  BaseFormSource* firstPtr = first.get();
  sources.PublishEnglish(std::move(first));
  sources.PublishEnglish(std::make_unique<FixedBaseForms>());  // ignored: a reader may hold the first
  EXPECT_EQ(sources.English(), firstPtr);
  EXPECT_EQ(sources.Indonesian(), nullptr);
}

TEST(IndonesianCliticForms, ClitcsAndReduplication) {
  using Forms = std::vector<std::string>;
  const std::vector<std::pair<std::string, Forms>> cases = {
      {"padaku", {"pada"}},
      {"bukunya", {"buku"}},
      {"bukunyalah", {"bukunya", "buku"}},
      {"kubilang", {"bilang"}},
      {"kaulihat", {"lihat"}},
      {"anak-anak", {"anak"}},
      {"anak anak", {"anak"}},  // the dash made a space by clean-up
      {"anakanak", {"anak"}},   // or dropped
      {"anak-anaknya", {"anak", "anak-anak"}},
      {"anakanaknya", {"anak", "anakanak"}},
      {"kuda", {}},  // "ku" + two letters stays whole
      {"ku", {}},
      {"apa-apa", {"apa"}},
      {"baik-buruk", {}},  // two different halves
      {"rumah", {}},
      {"tinggalkan", {"tinggal"}},
      {"ikuti", {"ikut"}},
      {"pandai", {}},                            // "-ai" is the word's own
      {"disini", {"disin", "di sini", "sini"}},  // "disin" finds no entry
      {"dipenjara", {"di penjara", "penjara"}},
      {"kemana", {"ke mana", "mana"}},
      {"ketua", {"ke tua"}},  // not "tua": only place words follow "ke"
      {"kemarilah", {"kemari", "kemar", "ke marilah", "ke mari", "mari"}},
      {"lepaskanlah", {"lepaskan", "lepas"}},
  };
  for (const auto& [word, forms] : cases) EXPECT_EQ(IndonesianCliticForms(word), forms) << word;
}

}  // namespace
}  // namespace lexra
