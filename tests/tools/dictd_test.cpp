/*
 * Checks the dictd reader: number decoding, index parsing into headword, offset and length, gzip
 * inflation, cutting entries out of the data, loading from disk, and the date helpers. Most tests
 * work on in-memory strings from MakeDictd and Gzip, while LoadDictdTest first writes them into a
 * scratch directory. Each failing call must leave a message in `error`, and several tests check
 * that it names the bad line, entry or file.
 */
#include "tools/pack/dictd.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "tools/pack/packed_writer.h"
#include "tools/pack_test_util.h"

namespace lexra::pack {
namespace {

using testing::Gzip;
using testing::MakeDictd;
using testing::ScratchDirTest;
using testing::WriteFile;

// Digits run A-Z for 0-25, a-z for 26-51, 0-9 for 52-61, then + and /, most significant first;
// "D7v7" is 3, 59, 47, 59, so 3*64^3 + 59*64^2 + 47*64 + 59, and leading A's add nothing.
TEST(DecodeDictdNumber, Table) {
  struct Case {
    const char* digits;
    std::optional<std::uint64_t> value;
  } cases[] = {
      {"A", 0},
      {"B", 1},
      {"Z", 25},
      {"a", 26},
      {"z", 51},
      {"0", 52},
      {"9", 61},
      {"+", 62},
      {"/", 63},
      {"BA", 64},
      {"D7v7", 3 * 262144 + 59 * 4096 + 47 * 64 + 59},
      {"AAAB", 1},
      {"", std::nullopt},
      {"A=", std::nullopt},
      {"A B", std::nullopt},
      {"-", std::nullopt},
      // 10 digits hold 60 bits, 11 would need 66: the largest 64-bit value is "P//////////".
      {"P//////////", UINT64_MAX},
      {"BAAAAAAAAAAA", std::nullopt},
  };
  // The last case, B and eleven A's, is 64^11 = 2^66 and must fail rather than wrap.
  for (const auto& c : cases) EXPECT_EQ(DecodeDictdNumber(c.digits), c.value) << c.digits;
}

TEST(ParseDictdIndex, ReadsFieldsSkipsEmptyLinesAndCarriageReturns) {
  std::string error;
  // "Ba" decodes to 1*64 + 26 = 90 and "Z" to 25; the blank line yields no entry and the fourth
  // field after "abu dhabi" is ignored.
  const auto entries = ParseDictdIndex("run\tBa\tZ\r\n\nabu dhabi\tA\tB\textra\n", error);
  ASSERT_TRUE(entries) << error;
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ((*entries)[0].headword, "run");
  EXPECT_EQ((*entries)[0].offset, 90u);
  EXPECT_EQ((*entries)[0].length, 25u);
  EXPECT_EQ((*entries)[1].headword, "abu dhabi");
  EXPECT_EQ((*entries)[1].offset, 0u);
  EXPECT_EQ((*entries)[1].length, 1u);
}

TEST(ParseDictdIndex, MalformedLineNamesTheLine) {
  // Each text has a good first line and a bad second one: no length, a '*' that is no digit, an
  // empty offset.
  for (const char* text : {"a\tA\tB\nb\tA\n", "a\tA\tB\nb\tA\t*\n", "a\tA\tB\nb\t\tB\n"}) {
    std::string error;
    EXPECT_FALSE(ParseDictdIndex(text, error)) << text;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  }
}

TEST(GunzipAll, SingleAndConcatenatedMembers) {
  std::string error;
  EXPECT_EQ(GunzipAll(Gzip("hello, world"), error), "hello, world");
  // Members are inflated in turn and joined, and an empty member gives an empty string rather than
  // a failure.
  EXPECT_EQ(GunzipAll(Gzip("first ") + Gzip("second"), error), "first second");
  EXPECT_EQ(GunzipAll(Gzip(""), error), "");
}

TEST(GunzipAll, DamagedOrTruncatedDataFails) {
  const std::string gz = Gzip(std::string(5000, 'x') + "tail");
  std::string error;
  EXPECT_FALSE(GunzipAll(gz.substr(0, gz.size() / 2), error));
  EXPECT_FALSE(error.empty());
  std::string damaged = gz;
  damaged[damaged.size() - 6] ^= 0x55;  // inside the CRC / length trailer
  EXPECT_FALSE(GunzipAll(damaged, error));
  EXPECT_FALSE(GunzipAll("not gzip at all", error));
}

TEST(CutDictdEntries, KeepsInfoAndDropsOtherDatabaseEntries) {
  // Only the two ordinary records become entries, in index order; the info record's text goes to
  // `info` and the url record is dropped.
  const auto f = MakeDictd({{"00databaseinfo", "Publication date: 2022-11-18.\n"},
                            {"00databaseurl", "http://example.org\n"},
                            {"cat", "cat <n>\nkucing\n"},
                            {"dog", "dog <n>\nanjing\n"}});
  std::string error;
  const auto dict = CutDictdEntries(f.index, f.data, error);
  ASSERT_TRUE(dict) << error;
  ASSERT_EQ(dict->entries.size(), 2u);
  EXPECT_EQ(dict->entries[0].headword, "cat");
  EXPECT_EQ(dict->entries[0].text, "cat <n>\nkucing\n");
  EXPECT_EQ(dict->entries[1].text, "dog <n>\nanjing\n");
  EXPECT_EQ(dict->info, "Publication date: 2022-11-18.\n");
}

TEST(CutDictdEntries, EntryBeyondTheDataFails) {
  std::string error;
  EXPECT_FALSE(CutDictdEntries("cat\tA\tF\n", "cat", error));  // length 5 of 3 bytes
  EXPECT_NE(error.find("cat"), std::string::npos);
  EXPECT_FALSE(CutDictdEntries("cat\tE\tA\n", "cat", error));  // offset 4 of 3 bytes
  // The bound is offset + length <= data size: 0+5 and 4+0 exceed 3 bytes, 3+0 fits exactly.
  EXPECT_TRUE(CutDictdEntries("cat\tD\tA\n", "cat", error));   // empty entry at the very end
}

class LoadDictdTest : public ScratchDirTest {};

TEST_F(LoadDictdTest, ReadsCompressedAndPlainData) {
  const auto f = MakeDictd({{"cat", "cat <n>\nkucing\n"}, {"dog", "dog <n>\nanjing\n"}});
  WriteFile(dir_ / "x.index", f.index);
  WriteFile(dir_ / "x.dict.dz", Gzip(f.data));
  WriteFile(dir_ / "x.dict", f.data);
  // One index is read against compressed and plain data, and both must give the same entries.
  for (const char* data : {"x.dict.dz", "x.dict"}) {
    std::string error;
    const auto dict = LoadDictd(dir_ / "x.index", dir_ / data, error);
    ASSERT_TRUE(dict) << data << ": " << error;
    ASSERT_EQ(dict->entries.size(), 2u);
    EXPECT_EQ(dict->entries[1].text, "dog <n>\nanjing\n");
  }
}

TEST_F(LoadDictdTest, MissingOrDamagedFilesReportTheFile) {
  const auto f = MakeDictd({{"cat", "cat <n>\nkucing\n"}});
  WriteFile(dir_ / "x.index", f.index);
  std::string gz = Gzip(f.data);
  WriteFile(dir_ / "cut.dict.dz", gz.substr(0, gz.size() - 4));
  std::string error;
  EXPECT_FALSE(LoadDictd(dir_ / "x.index", dir_ / "none.dict.dz", error));
  EXPECT_NE(error.find("none.dict.dz"), std::string::npos) << error;
  // Both files are bad here, and the message must name the missing index.
  EXPECT_FALSE(LoadDictd(dir_ / "none.index", dir_ / "cut.dict.dz", error));
  EXPECT_NE(error.find("none.index"), std::string::npos) << error;
  EXPECT_FALSE(LoadDictd(dir_ / "x.index", dir_ / "cut.dict.dz", error));
  EXPECT_NE(error.find("cut.dict.dz"), std::string::npos) << error;
}

TEST(Dates, PublicationDateAndIsoDates) {
  const auto d = FindPublicationDate("Edition: 2022.11.18\nPublication date: 2022-11-18.\nNotes:");
  ASSERT_TRUE(d);
  EXPECT_EQ(FormatIsoDate(*d), "2022-11-18");
  EXPECT_FALSE(FindPublicationDate("Edition: 2022.11.18\n"));
  EXPECT_FALSE(FindPublicationDate("Publication date: soon"));

  // Rejected are a non-leap February 29, months 13 and 0, year 0, a one-digit month, trailing
  // text, a sign, slashes and the empty string.
  for (const char* bad : {"2022-02-29", "2022-13-01", "2022-00-10", "0000-01-01", "2022-1-01", "2022-01-01x",
                          "+022-01-01", "2022/01/01", ""}) {
    EXPECT_FALSE(ParseIsoDate(bad)) << bad;
  }
  ASSERT_TRUE(ParseIsoDate("2024-02-29"));
  EXPECT_EQ(FormatIsoDate(*ParseIsoDate("0001-01-01")), "0001-01-01");
}

TEST(Dates, DayCountRoundTrip) {
  for (const char* text :
       {"0001-01-01", "1899-12-30", "1970-01-01", "2000-02-29", "2022-11-18", "9999-12-31"}) {
    const auto d = ParseIsoDate(text);
    ASSERT_TRUE(d) << text;
    // The 0.75 day fraction must not change the date read back.
    const double count = DayCount(d->year, d->month, d->day, 0.75);
    const auto back = DateOfDayCount(count);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(FormatIsoDate(*back), text);
  }
  // Day 1 is the first day of year 1, so counts below 1, far out of range or NaN give no date.
  EXPECT_EQ(DayCount(1, 1, 1), 1.0);
  EXPECT_FALSE(DateOfDayCount(0.5));
  EXPECT_FALSE(DateOfDayCount(1e300));
  EXPECT_FALSE(DateOfDayCount(std::numeric_limits<double>::quiet_NaN()));
}

}  // namespace
}  // namespace lexra::pack
