// The study list's exports: which fields are quoted and how, line breaks
// inside a meaning, and Windows-1252 text written as UTF-8. A real CSV
// reader reads 1,000 awkward words back in check_study_exports.py.
#include "history/study_export.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lexra {
namespace {

struct QuoteCase {
  std::string field;
  char separator;
  std::string written;
};

// A field is quoted when it holds the separator, a double quote, CR or LF, or, with tab only, when
// it starts with '#'; quotes inside are doubled. The other separator, spaces and a '#' further in
// stay raw.
TEST(StudyExportTest, QuotedField_QuotesOnlyWhatAReaderWouldSplit) {
  const std::vector<QuoteCase> cases = {
      {"plain", '\t', "plain"},
      {"plain", ',', "plain"},
      {"", ',', ""},
      {"a\tb", '\t', "\"a\tb\""},
      {"a\tb", ',', "a\tb"},
      {"a,b", ',', "\"a,b\""},
      {"a,b", '\t', "a,b"},
      {"say \"hi\"", ',', "\"say \"\"hi\"\"\""},
      {"say \"hi\"", '\t', "\"say \"\"hi\"\"\""},
      {"\"", ',', "\"\"\"\""},
      {"two\nlines", '\t', "\"two\nlines\""},
      {"cr\ronly", ',', "\"cr\ronly\""},
      {"#not a comment", '\t', "\"#not a comment\""},
      {"#fine in CSV", ',', "#fine in CSV"},
      {"in # middle", '\t', "in # middle"},
      {" spaced ", ',', " spaced "},
  };
  for (const QuoteCase& c : cases) {
    EXPECT_EQ(QuotedField(c.field, c.separator), c.written) << c.field << " with '" << c.separator << "'";
  }
}

TEST(StudyExportTest, Files_AreUtf8_WithTheirHeaders_AndLineBreaksKeptInsideQuotes) {
  const std::vector<StudyWord> words = {
      {"caf\xE9", FoundLanguage::English,
       "kedai kopi\r\n(\x93"
       "kafe\x94)",
       1},
      {"harga", FoundLanguage::Indonesian, "price, cost; \x80 5", 2},
  };
  // Windows-1252 bytes come out as UTF-8 (E9 as C3 A9, 93 and 94 as curly quotes, 80 as the euro
  // sign). The CRLF inside a meaning becomes one LF inside quotes, and the direction column reads
  // en-id for English and id-en for Indonesian.
  EXPECT_EQ(StudyWordsTsv(words),
            "#separator:tab\n#html:false\n#tags column:3\n"
            "caf\xC3\xA9\t\"kedai kopi\n(\xE2\x80\x9C"
            "kafe\xE2\x80\x9D)\"\ten-id\n"
            "harga\tprice, cost; \xE2\x82\xAC 5\tid-en\n");
  // The CSV starts with a UTF-8 byte order mark and ends each row with CRLF, while the TSV's three
  // '#' header lines and its rows end with LF.
  EXPECT_EQ(StudyWordsCsv(words),
            "\xEF\xBB\xBFHeadword,Translation,Direction\r\n"
            "caf\xC3\xA9,\"kedai kopi\n(\xE2\x80\x9C"
            "kafe\xE2\x80\x9D)\",en-id\r\n"
            "harga,\"price, cost; \xE2\x82\xAC 5\",id-en\r\n");
  EXPECT_EQ(StudyWordsCsv({}), "\xEF\xBB\xBFHeadword,Translation,Direction\r\n");
}

}  // namespace
}  // namespace lexra
