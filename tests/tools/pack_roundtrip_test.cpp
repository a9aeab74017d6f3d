// The whole road: a dictd pair on disk, conversion, packing with the
// writer and reading back through the program's own loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/dictionary_set.h"
#include "data/packed_file.h"
#include "tools/pack/dictd.h"
#include "tools/pack/freedict_convert.h"
#include "tools/pack/packed_writer.h"
#include "tools/pack_test_util.h"

namespace lexra::pack {
namespace {

using testing::Gzip;
using testing::MakeDictd;
using testing::ScratchDirTest;
using testing::WriteFile;

std::vector<std::string> ToVector(const TextLines& lines) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < lines.size(); ++i) out.emplace_back(lines[i]);
  return out;
}

// Packs one list, reads it back with the loader and checks both sides.
void ExpectRoundTrip(const DictionaryLines& lines, const std::filesystem::path& path, double date) {
  // The two lists are joined into single texts before BuildPackedFile, with the date and a final
  // argument of 1. ASSERT_TRUE inside a helper returns only from the helper, so the calling test
  // goes on after a failed write.
  ASSERT_TRUE(
      WriteBinaryFile(path, BuildPackedFile(JoinLines(lines.headwords), JoinLines(lines.meanings), date, 1)));
  TextLines headwords;
  TextLines meanings;
  // ReadPackedFile fills both TextLines from the file on disk. The outcome must be Loaded before
  // anything else is compared, and detail is printed when it is not.
  const LoadResult r = ReadPackedFile(path, headwords, meanings);
  ASSERT_EQ(r.outcome, LoadOutcome::Loaded) << r.detail;
  // The loader reports its entry count as a signed 32-bit value, so the vector size is narrowed to
  // compare.
  EXPECT_EQ(r.count, static_cast<std::int32_t>(lines.headwords.size()));
  EXPECT_EQ(ToVector(headwords), lines.headwords);
  EXPECT_EQ(ToVector(meanings), lines.meanings);
  // The date is read again by file name and folder and compared exactly as a double, so the day
  // count written must come back unchanged.
  EXPECT_EQ(ReadPackedDataDate(path.filename().string(), path.parent_path()), date);
}

// Each test gets a fresh scratch directory in dir_ from ScratchDirTest.
class PackRoundTripTest : public ScratchDirTest {};

TEST_F(PackRoundTripTest, SmallDictionaryThroughWriterAndLoader) {
  // The first entry is the info entry that holds the publication date. MakeDictd writes each
  // entry's offset and length into the index in the order given.
  const auto f = MakeDictd({
      {"00databaseinfo", "Publication date: 2021-05-04.\n"},
      {"cafe", "caf\xC3\xA9 /k\xC3\xA6\xCB\x88\x66\x65\xC9\xAA/ <n>\nkafe, warung kopi\nsmall restaurant\n"},
      {"run", "run //\xC9\xB9\xCA\x8Cn// <v>\n1. berlari 2.\nto move quickly\n 3.\nto flow\n2. lari\n"},
      {"tokyo", "T\xC5\x8Dky\xC5\x8D <pn>\nTokyo\ncapital of Japan\n"},
  });
  WriteFile(dir_ / "t.index", f.index);
  // The data file is gzip-compressed as dictzip would write it, so the loader reads through its
  // decompression path.
  WriteFile(dir_ / "t.dict.dz", Gzip(f.data));
  std::string error;
  const auto dict = LoadDictd(dir_ / "t.index", dir_ / "t.dict.dz", error);
  ASSERT_TRUE(dict) << error;
  // FindPublicationDate takes year, month and day from the info text, and DayCount turns them into
  // the double stored in every packed file.
  const auto date = FindPublicationDate(dict->info);
  ASSERT_TRUE(date);
  const double dayCount = DayCount(date->year, date->month, date->day);

  const auto out = ConvertFreedict(*dict);
  // The info entry gives no headword, and the accented headword comes out in its single-byte form.
  // The tag <n> becomes kb, <v> becomes kkt and <pn> gives no code; the numbered senses of run
  // become "1 ... 2 ..." with their glosses in brackets.
  EXPECT_EQ(out.english.headwords, (std::vector<std::string>{"caf\xE9", "run", "tokyo"}));
  EXPECT_EQ(out.english.meanings[0], "kb kafe, warung kopi (small restaurant)");
  EXPECT_EQ(out.english.meanings[1], "kkt 1 berlari (to move quickly; to flow) 2 lari");
  EXPECT_EQ(out.english.meanings[2], "Tokyo (capital of Japan)");
  // A rendering of several words from the first entry is also listed as a phrase, and its meaning
  // is the headword with its gloss.
  EXPECT_EQ(out.phrases.headwords, std::vector<std::string>{"warung kopi"});
  EXPECT_EQ(out.phrases.meanings, std::vector<std::string>{"caf\xE9 (small restaurant)"});

  // Each list is packed to its own file with the same date. The Indonesian list's content is not
  // checked here, only that it survives packing and loading.
  ExpectRoundTrip(out.english, dir_ / "DataEn.dat", dayCount);
  ExpectRoundTrip(out.indonesian, dir_ / "DataId.dat", dayCount);
  ExpectRoundTrip(out.phrases, dir_ / "DataPr.dat", dayCount);
  // Turning the stored day count back into a date must give the date in the info entry.
  const auto back = DateOfDayCount(*ReadPackedDataDate("DataEn.dat", dir_));
  ASSERT_TRUE(back);
  EXPECT_EQ(FormatIsoDate(*back), "2021-05-04");
}

// A list with no entries must still be written, load as Loaded with count 0 and keep its date.
TEST_F(PackRoundTripTest, EmptyListsStillMakeValidFiles) {
  ExpectRoundTrip(DictionaryLines{}, dir_ / "DataPr.dat", DayCount(2020, 1, 1));
}

// The installed FreeDict package, when present: the real conversion.
constexpr const char* kRealIndex = "/usr/share/dictd/freedict-eng-ind.index";
constexpr const char* kRealDict = "/usr/share/dictd/freedict-eng-ind.dict.dz";

// A headword can appear more than once, so every matching meaning is gathered, one per line. An
// absent headword gives an empty string, which makes the find checks below fail.
std::string MeaningOf(const DictionaryLines& lines, const std::string& headword) {
  std::string all;
  for (std::size_t i = 0; i < lines.headwords.size(); ++i) {
    if (lines.headwords[i] == headword) all += lines.meanings[i] + "\n";
  }
  return all;
}

TEST_F(PackRoundTripTest, RealFreedictPackage) {
  // The test is skipped rather than failed when either installed file is absent.
  if (!std::filesystem::exists(kRealIndex) || !std::filesystem::exists(kRealDict)) {
    GTEST_SKIP() << "dict-freedict-eng-ind is not installed";
  }
  std::string error;
  const auto dict = LoadDictd(kRealIndex, kRealDict, error);
  ASSERT_TRUE(dict) << error;
  EXPECT_TRUE(FindPublicationDate(dict->info));
  const auto out = ConvertFreedict(*dict);

  // Only lower bounds are checked, since the exact sizes depend on the installed package.
  EXPECT_GT(out.english.headwords.size(), 10000u);
  EXPECT_GT(out.indonesian.headwords.size(), 5000u);
  EXPECT_GT(out.phrases.headwords.size(), 1000u);

  const std::string run = MeaningOf(out.english, "run");
  // rfind at position 0 checks that the joined meaning starts with the verb code.
  EXPECT_EQ(run.rfind("kkt ", 0), 0u) << run;
  EXPECT_NE(run.find("berlari"), std::string::npos) << run;
  EXPECT_NE(MeaningOf(out.english, "house").find("rumah"), std::string::npos);
  EXPECT_NE(MeaningOf(out.english, "jakarta").find("Jakarta"), std::string::npos);
  EXPECT_NE(MeaningOf(out.indonesian, "makan").find("eat"), std::string::npos);
  EXPECT_NE(MeaningOf(out.indonesian, "rumah").find("house"), std::string::npos);
  EXPECT_NE(MeaningOf(out.phrases, "landas pacu").find("runway"), std::string::npos);

  // Every list must be ordered by HeadwordLess and hold no empty headword.
  for (const auto* list : {&out.english, &out.indonesian, &out.phrases}) {
    EXPECT_TRUE(
        std::is_sorted(list->headwords.begin(), list->headwords.end(),
                       [](const std::string& a, const std::string& b) { return HeadwordLess(a, b); }));
    for (const auto& h : list->headwords) EXPECT_FALSE(h.empty());
  }
  // A fixed date is used here, since the package's own date is only checked for presence.
  const double date = DayCount(2022, 11, 18);
  ExpectRoundTrip(out.english, dir_ / "DataEn.dat", date);
  ExpectRoundTrip(out.indonesian, dir_ / "DataId.dat", date);
  ExpectRoundTrip(out.phrases, dir_ / "DataPr.dat", date);
}

}  // namespace
}  // namespace lexra::pack
