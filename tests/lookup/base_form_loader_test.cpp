// Loading the base-form sources, and the Hunspell-backed Indonesian stems
// with a small dictionary and with the real one when it is installed.
#include "lookup/base_form_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lookup/english_inflections.h"
#include "lookup/hunspell_stems.h"
#include "support/scratch_dir.h"

namespace lexra {
namespace {

namespace fs = std::filesystem;
using lexra::testing::WriteFile;
using Rows = std::vector<std::string>;

// A two-word Hunspell dictionary in UTF-8: "di-" and "-nya" on "makan",
// "buku" and "kafé".
void WriteSmallDictionary(const fs::path& dir) {
  WriteFile(dir / "id_ID.aff",
            "SET UTF-8\n"
            "PFX D Y 1\n"
            "PFX D 0 di .\n"
            "SFX N Y 1\n"
            "SFX N 0 nya .\n");
  WriteFile(dir / "id_ID.dic",
            "3\n"
            "buku/N\n"
            "makan/DN\n"
            "kaf\xC3\xA9/N\n");
}

class BaseFormLoaderTest : public lexra::testing::ScratchDirTest {};

TEST_F(BaseFormLoaderTest, LoadBaseForms_MissingFilesLeaveTheirSlotEmpty) {
  BaseFormSources sources;
  const BaseFormLoadResult result = LoadBaseForms(sources, dir_);
  EXPECT_FALSE(result.english);
  EXPECT_FALSE(result.lexicon);
  EXPECT_FALSE(result.indonesian);
  EXPECT_EQ(sources.English(), nullptr);
  EXPECT_EQ(sources.Lexicon(), nullptr);
  EXPECT_EQ(sources.Indonesian(), nullptr);

  // A directory where a file should be, and half a Hunspell dictionary.
  fs::create_directory(dir_ / "BaseEn.dat");
  WriteFile(dir_ / "id_ID.aff", "SET UTF-8\n");
  BaseFormSources again;
  EXPECT_FALSE(LoadBaseForms(again, dir_).english);
  EXPECT_FALSE(LoadBaseForms(again, dir_).indonesian);
  EXPECT_EQ(again.English(), nullptr);
  EXPECT_EQ(again.Indonesian(), nullptr);
}

TEST_F(BaseFormLoaderTest, LoadBaseForms_PublishesWhatIsThere) {
  WriteFile(dir_ / "BaseEn.dat", "# WordNet\r\nchildren\tchild\r\nbetter\tgood\twell\r\nlarge n1 a7\r\n");
  WriteSmallDictionary(dir_);
  BaseFormSources sources;
  const BaseFormLoadResult result = LoadBaseForms(sources, dir_);
  EXPECT_TRUE(result.english);
  ASSERT_NE(sources.English(), nullptr);
  EXPECT_EQ(sources.English()->BaseForms("better"), (Rows{"good", "well"}));
  EXPECT_EQ(sources.English()->BaseForms("child"), Rows{});
  EXPECT_EQ(sources.English()->BaseForms("large"), Rows{});  // a lemma line is no exception
  EXPECT_TRUE(result.lexicon);
  ASSERT_NE(sources.Lexicon(), nullptr);
  EXPECT_EQ(sources.Lexicon()->BaseForms("larger"), Rows{"large"});
  if (!HunspellStems::Available()) GTEST_SKIP() << "built without Hunspell";
  EXPECT_TRUE(result.indonesian);
  ASSERT_NE(sources.Indonesian(), nullptr);
  const Rows dimakan = sources.Indonesian()->BaseForms("dimakan");
  ASSERT_FALSE(dimakan.empty());
  EXPECT_EQ(dimakan.front(), "makan");  // Hunspell's stem before the clitic forms
}

TEST_F(BaseFormLoaderTest, LoadBaseForms_CancelledBeforeItStartsLoadsNothing) {
  WriteFile(dir_ / "BaseEn.dat", "children\tchild\r\n");
  std::atomic<bool> cancel{true};
  BaseFormSources sources;
  EXPECT_FALSE(LoadBaseForms(sources, dir_, &cancel).english);
  EXPECT_EQ(sources.English(), nullptr);
}

TEST_F(BaseFormLoaderTest, Loader_RunsInTheBackgroundAndClosesSafely) {
  WriteFile(dir_ / "BaseEn.dat", "went\tgo\r\n");
  WriteSmallDictionary(dir_);
  {
    BaseFormLoader loader(dir_);
    EXPECT_FALSE(loader.Finished());
    loader.Wait();  // never started: returns at once
    loader.Start();
    loader.Start();
    loader.Wait();
    EXPECT_TRUE(loader.Finished());
    EXPECT_TRUE(loader.Result().english);
    EXPECT_FALSE(loader.Result().lexicon);  // a file without lemma lines
    EXPECT_EQ(loader.Sources().Lexicon(), nullptr);
    EXPECT_EQ(loader.Result().indonesian, HunspellStems::Available());
    ASSERT_NE(loader.Sources().English(), nullptr);
    EXPECT_EQ(loader.Sources().English()->BaseForms("went"), Rows{"go"});
  }
  // Destroyed while loading, or before starting: no leak, no crash, no wait beyond the step under way.
  { BaseFormLoader(dir_).Start(); }
  { BaseFormLoader idle(dir_); }
}

TEST_F(BaseFormLoaderTest, HunspellStems_ConvertsBetweenTheCodePageAndAUtf8Dictionary) {
  if (!HunspellStems::Available()) GTEST_SKIP() << "built without Hunspell";
  WriteSmallDictionary(dir_);
  auto stems = HunspellStems::Open(dir_ / "id_ID.aff", dir_ / "id_ID.dic");
  ASSERT_NE(stems, nullptr);
  // Hunspell's stems come first, then the forms without clitics (and their
  // stems), each form once.
  struct Case {
    std::string word;
    Rows stems;
  };
  const std::vector<Case> cases = {
      {"bukunya", {"buku"}},
      {"dimakannya", {"makan", "dimakan", "dima", "di makannya", "makannya", "di makan"}},
      {"kaf\xE9nya", {"kaf\xE9"}},  // Windows-1252 in, Windows-1252 out
      {"buku", {"buku", "bu"}},     // a stem of itself: the lookup skips it
      {"qzx", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stems->BaseForms(c.word), c.stems) << c.word;
  }
  EXPECT_EQ(HunspellStems::Open(dir_ / "missing.aff", dir_ / "id_ID.dic"), nullptr);
  EXPECT_EQ(HunspellStems::Open(dir_ / "id_ID.aff", dir_), nullptr);
}

TEST(HunspellStemsRealTest, IndonesianDictionary_GivesTheStemsOfCommonAffixedWords) {
  const fs::path aff = "/usr/share/hunspell/id_ID.aff";
  const fs::path dic = "/usr/share/hunspell/id_ID.dic";
  if (!HunspellStems::Available() || !fs::exists(aff) || !fs::exists(dic)) {
    GTEST_SKIP() << "Hunspell's Indonesian dictionary (hunspell-id) is not installed";
  }
  auto stems = HunspellStems::Open(aff, dic);
  ASSERT_NE(stems, nullptr);
  struct Case {
    const char* word;
    const char* stem;
  };
  const Case cases[] = {
      {"memakan", "makan"},  {"dimakan", "makan"},   {"makanan", "makan"},     {"permainan", "main"},
      {"bermain", "main"},   {"membaca", "baca"},    {"bukunya", "buku"},      {"rumahnya", "rumah"},
      {"berjalan", "jalan"}, {"menulis", "tulis"},   {"ditulis", "tulis"},     {"kebersihan", "bersih"},
      {"menyapu", "sapu"},   {"mempunyai", "punya"}, {"permainannya", "main"}, {"kebersihannya", "bersih"},
  };
  for (const Case& c : cases) {
    const Rows got = stems->BaseForms(c.word);
    EXPECT_NE(std::find(got.begin(), got.end(), c.stem), got.end()) << c.word << " -> " << c.stem;
  }
  EXPECT_EQ(stems->BaseForms("qzxqzy"), Rows{});
}

}  // namespace
}  // namespace lexra
