/*
 * Tests of the about box's text: grouping counts by thousands, the dates of data files, the
 * three-line statistics text, statistics read from dictionary sets and packed files, and the line
 * naming file locations. The statistics tests take counts from published sets and dates from the
 * trailers of packed files.
 */
#include "about/about_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "data/dictionary_set.h"
#include "support/scratch_dir.h"
#include "tools/pack/packed_writer.h"

namespace lexra {
namespace {

using lexra::testing::ScratchDir;
using lexra::testing::WriteFile;

// The edge cases include 999 against 1000, negatives, and the int64 minimum, whose magnitude is
// one more than int64's maximum.
TEST(GroupThousands, Count_GroupsOfThreeFromTheRight) {
  const struct {
    std::int64_t value;
    const char* expected;
  } cases[] = {{0, "0"},           {7, "7"},
               {999, "999"},       {1000, "1,000"},
               {28000, "28,000"},  {100000, "100,000"},
               {999999, "999,999"}, {1234567, "1,234,567"},
               {2147483647, "2,147,483,647"}, {-1000, "-1,000"},
               {-999, "-999"},     {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"}};
  // The value is printed with a failure, so the failing case can be found.
  for (const auto& c : cases) EXPECT_EQ(GroupThousands(c.value), c.expected) << c.value;
}

// Each usable day count shows "Oct." and its year, whatever its month, between 1 January of year 1
// and 31 December 9999.
TEST(FormatDataDate, DayCount_ShowsOctAndTheYear) {
  const struct {
    std::optional<double> dayCount;
    const char* expected;
  } cases[] = {
      {pack::DayCount(2005, 3, 15), "Oct. 2005"},
      {pack::DayCount(2005, 3, 15, 0.75), "Oct. 2005"},
      {pack::DayCount(2007, 1, 1), "Oct. 2007"},
      {pack::DayCount(2007, 12, 31, 0.999), "Oct. 2007"},
      {pack::DayCount(2008, 1, 1), "Oct. 2008"},
      {pack::DayCount(2000, 2, 29), "Oct. 2000"},
      {1.0, "Oct. 0001"},          // 1 January of year 1
      {365.0, "Oct. 0001"},        // 31 December of year 1
      {366.0, "Oct. 0002"},
      {3652059.5, "Oct. 9999"},    // 31 December 9999
      // No usable date: the placeholder, never an undefined value's text.
      {std::nullopt, "no date"},
      {0.0, "no date"},
      {0.999, "no date"},
      {-40000.0, "no date"},
      {3652060.0, "no date"},   // past 9999
      {1e300, "no date"},
      {std::numeric_limits<double>::quiet_NaN(), "no date"},
      {std::numeric_limits<double>::infinity(), "no date"},
  };
  for (const auto& c : cases) {
    // A nullopt case prints as -1 in a failure message.
    EXPECT_EQ(FormatDataDate(c.dayCount), c.expected) << (c.dayCount ? *c.dayCount : -1.0);
  }
}

// Lines come in the order English-Indonesian, Indonesian-English, Phrase. They are joined by CRLF,
// with none after the last.
TEST(BuildStatisticsText, ThreeFiles_ThreeLinesJoinedByCrLf) {
  const std::array<PackedFileStatistics, 3> files = {
      PackedFileStatistics{28000, pack::DayCount(2007, 6, 1)},
      PackedFileStatistics{1234567, pack::DayCount(2005, 3, 15)},
      PackedFileStatistics{0, std::nullopt}};
  EXPECT_EQ(BuildStatisticsText(files),
            "English-Indonesian : 28,000 [Oct. 2007]\r\n"
            "Indonesian-English : 1,234,567 [Oct. 2005]\r\n"
            "Phrase : 0 [no date]");
}

TEST(ReadStatistics, SetsAndFiles_CountsOfPublishedSetsAndTrailerDates) {
  ScratchDir dir;
  // A packed file of two entries whose trailer carries the date.
  WriteFile(dir / "DataEn.dat", pack::BuildPackedFile("a\r\nb\r\n", "1\r\n2\r\n", pack::DayCount(2005, 3, 15), 1));
  // Too short to hold a trailer, so it yields no date.
  WriteFile(dir / "DataId.dat", std::string(15, 'x'));  // shorter than a trailer
  // "DataPr.dat" is missing.
  DictionarySets sets;
  sets.EnglishSet.Publish(TextLines::FromLines({"a", "b"}), TextLines::FromLines({"1", "2"}));
  // IndonesianSet and PhraseSet are not published yet: they count 0.
  const auto files = ReadStatistics(sets, dir.path());
  // The count comes from the published set, not from the file.
  EXPECT_EQ(files[0].count, 2);
  EXPECT_EQ(files[0].dayCount, pack::DayCount(2005, 3, 15));
  // The file exists, but the set is not published, so the count is 0.
  EXPECT_EQ(files[1].count, 0);
  EXPECT_EQ(files[1].dayCount, std::nullopt);
  EXPECT_EQ(files[2].count, 0);
  EXPECT_EQ(files[2].dayCount, std::nullopt);
  EXPECT_EQ(BuildStatisticsText(files),
            "English-Indonesian : 2 [Oct. 2005]\r\n"
            "Indonesian-English : 0 [no date]\r\n"
            "Phrase : 0 [no date]");
}

}  // namespace
}  // namespace lexra

namespace lexra {
namespace {

// The home directory is shortened to ~ only when it is a whole-directory prefix. A home one letter
// shorter leaves the path as it is.
TEST(LocationsLine, NamesTheDirectoriesWithTheHomeShortened) {
  FileLocations portable = PortableLocations("/home/ana/run");
  EXPECT_EQ(LocationsLine(portable, "/home/ana"), "Files: ~/run");
  EXPECT_EQ(LocationsLine(portable, "/home/an"), "Files: /home/ana/run");  // not a prefix by directory

  FileLocations installed;
  installed.portable = false;
  installed.dictionaryFound = true;
  installed.dataDir = "/usr/share/lexra";
  installed.userDir = "/home/ana/.local/share/lexra";
  installed.configDir = "/home/ana/.config/lexra";
  EXPECT_EQ(LocationsLine(installed, "/home/ana"),
            "Data: /usr/share/lexra  Yours: ~/.local/share/lexra, ~/.config/lexra");
  // Without a dictionary, the data part reads "none found". An empty home shortens nothing.
  installed.dictionaryFound = false;
  EXPECT_EQ(LocationsLine(installed, ""),
            "Data: none found  Yours: /home/ana/.local/share/lexra, /home/ana/.config/lexra");
}

}  // namespace
}  // namespace lexra
