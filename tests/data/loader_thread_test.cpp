// The background loader against lookups running at the same time. Run
// under ThreadSanitizer too (label tsan), so it stays small and quick.
#include "data/loader_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/scratch_dir.h"
#include "tools/pack/packed_writer.h"

namespace lexra {
namespace {

namespace fs = std::filesystem;

// Three files of about 3 MB of text each, written once for the whole suite.
class LoaderThreadTest : public ::testing::Test {
 protected:
  // 100,000 entries fit four letters of base 26 (26^4 = 456,976).
  static constexpr std::size_t kEntries = 100000;

  static void SetUpTestSuite() {
    scratch_.emplace();
    dir_ = scratch_->path();
    // Made-up entries, cheap to build even under a sanitizer: "aaaa".."gtbz"
    // with meanings of a few words.
    std::vector<std::string> words;
    std::vector<std::string> meanings;
    for (std::size_t i = 0; i < kEntries; ++i) {
      std::string w = "aaaa";
      // Writes i in base 26, last letter least significant: i = 0 gives "aaaa", i = 27 gives
      // "aabb".
      for (std::size_t k = 0, v = i; k < 4; ++k, v /= 26) w[3 - k] = static_cast<char>('a' + v % 26);
      meanings.push_back("kb arti " + w + ", makna " + std::to_string(i * 7919 % 100003));
      words.push_back(std::move(w));
    }
    const std::string file = pack::BuildPackedFile(pack::JoinLines(words), pack::JoinLines(meanings), 0.0, 1);
    // The same packed file is written under every name, so each set ends with the same entries.
    for (const char* name : kPackedFileNames) ASSERT_TRUE(pack::WriteBinaryFile(dir_ / name, file));
    // Kept for ScanOnce: the first headword and the last meaning show a set is whole.
    firstWord_ = words.front();
    lastMeaning_ = meanings.back();
  }
  static void TearDownTestSuite() { scratch_.reset(); }

  // What a lookup does: read count first, then touch entries below it only.
  static std::size_t ScanOnce(const DictionarySets& sets) {
    std::size_t bytes = 0;
    for (const DictionarySet* set : {&sets.EnglishSet, &sets.IndonesianSet, &sets.PhraseSet}) {
      // Count is read once before indexing; a set is expected to show either 0 or all entries,
      // never a part.
      const std::int32_t n = set->Count();
      if (n == 0) continue;
      EXPECT_EQ(n, static_cast<std::int32_t>(kEntries));
      EXPECT_EQ(set->Headword(0), firstWord_);
      EXPECT_EQ(set->Meaning(n - 1), lastMeaning_);
      // A stride of 997 touches 101 entries per set, enough to read across the set yet quick under
      // ThreadSanitizer.
      for (std::int32_t i = 0; i < n; i += 997) bytes += set->Headword(i).size() + set->Meaning(i).size();
    }
    return bytes;
  }

  static std::optional<lexra::testing::ScratchDir> scratch_;
  static fs::path dir_;
  static std::string firstWord_;
  static std::string lastMeaning_;
};

std::optional<lexra::testing::ScratchDir> LoaderThreadTest::scratch_;
fs::path LoaderThreadTest::dir_;
std::string LoaderThreadTest::firstWord_;
std::string LoaderThreadTest::lastMeaning_;

TEST_F(LoaderThreadTest, LookupsDuringLoading_SeeWholeSetsOrNone) {
  DictionarySets sets;
  std::atomic<int> finishedCalls{0};
  // The callback counts calls; it must run exactly once per load.
  LoaderThread loader(sets, dir_, [&] { finishedCalls.fetch_add(1); });
  EXPECT_TRUE(loader.Results().empty());
  loader.Start();

  // Scans while the loader fills the sets, the concurrent reads this test exists for.
  while (!loader.Finished()) {
    ScanOnce(sets);
  }
  loader.Wait();
  ScanOnce(sets);
  EXPECT_EQ(finishedCalls.load(), 1);
  const auto results = loader.Results();
  // Results come in the order of kPackedFileNames, one per file.
  ASSERT_EQ(results.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(results[i].name, kPackedFileNames[i]);
    EXPECT_EQ(results[i].outcome, LoadOutcome::Loaded) << results[i].detail;
    EXPECT_EQ(results[i].count, static_cast<std::int32_t>(kEntries));
  }
  EXPECT_EQ(sets.PhraseSet.Count(), static_cast<std::int32_t>(kEntries));
}

TEST_F(LoaderThreadTest, DestroyedWhileLoading_StopsAndLeavesNoHalfSet) {
  DictionarySets sets;
  {
    LoaderThread loader(sets, dir_);
    loader.Start();
    // A short sleep so the destructor most likely runs mid-load; a set may still end empty or
    // whole.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }  // the destructor cancels and joins
  for (const DictionarySet* set : {&sets.EnglishSet, &sets.IndonesianSet, &sets.PhraseSet}) {
    const std::int32_t n = set->Count();
    EXPECT_TRUE(n == 0 || n == static_cast<std::int32_t>(kEntries)) << n;
    EXPECT_EQ(set->headwords.size(), set->meanings.size());
  }
  ScanOnce(sets);
}

TEST(LoaderThread, NotStarted_DestroysCleanly) {
  DictionarySets sets;
  // Never started, so the directory is never read; Wait returns at once and Finished stays false.
  LoaderThread loader(sets, fs::temp_directory_path());
  loader.Wait();
  EXPECT_FALSE(loader.Finished());
  EXPECT_TRUE(loader.Results().empty());
}

TEST(LoaderThread, MissingFiles_ReportedPerFile) {
  const lexra::testing::ScratchDir scratch;
  const fs::path& dir = scratch.path();
  // Only the Indonesian file exists; the other two are reported Missing and their sets stay empty.
  pack::WriteBinaryFile(dir / "DataId.dat", pack::BuildPackedFile("kata\r\n", "word\r\n", 0.0, 1));
  DictionarySets sets;
  LoaderThread loader(sets, dir);
  loader.Start();
  // A second Start must neither start a second load nor double the results.
  loader.Start();  // a second start does nothing
  loader.Wait();
  ASSERT_TRUE(loader.Finished());
  const auto results = loader.Results();
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].outcome, LoadOutcome::Missing);
  EXPECT_EQ(results[1].outcome, LoadOutcome::Loaded);
  EXPECT_EQ(results[2].outcome, LoadOutcome::Missing);
  EXPECT_EQ(results[2].detail, "missing");
  EXPECT_EQ(sets.EnglishSet.Count(), 0);
  EXPECT_EQ(sets.IndonesianSet.Count(), 1);
  EXPECT_EQ(sets.IndonesianSet.Headword(0), "kata");
}

}  // namespace
}  // namespace lexra
