/*
 * Table-driven tests for the INI text helpers: two number readers that clamp to their range
 * instead of wrapping, a lookup of one key in a named section, and a rewrite that touches only
 * that key's line. Every test walks a case table and puts the quoted input into the failure
 * message, so a failing row names itself. The last test writes with SetIniValue and reads back
 * with FindIniValue, so the two must agree on the text each produces.
 */
#include "settings/ini_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lexra {
namespace {

// One row: the profile text and the unsigned 32-bit value it must read as.
struct IntegerCase {
  std::string text;
  std::uint32_t value;
};

// The platform's INI integer read, as its conformance tests record it.
TEST(ParseProfileIntegerTest, ReadsLikeThePlatformReader) {
  // Negatives come back as their 32-bit two's complement: "-1" gives 4294967295 and "-2147483648"
  // gives 2147483648. Anything below -2147483648 clamps there, and anything above 4294967295
  // clamps to 4294967295. Digits stop at the first other byte, so "42A94967297" reads 42 and
  // "0x10" reads only its 0. Leading blanks are skipped, but a blank after the sign or a second
  // sign gives 0.
  const std::vector<IntegerCase> cases = {
      {"0", 0},
      {"42", 42},
      {"  42", 42},
      {"\t42", 42},
      {"+42", 42},
      {"-1", 4294967295u},
      {"-0", 0},
      {"4294967295", 4294967295u},
      {"-2147483648", 2147483648u},
      // Beyond 32 bits the nearest end, never wrapped.
      {"4294967296", 4294967295u},
      {"4294967297", 4294967295u},
      {"-2147483649", 2147483648u},
      {"-4294967297", 2147483648u},
      {"99999999999999999999", 4294967295u},
      {"42A94967297", 42},
      {"B4294967297", 0},
      {"12 34", 12},
      {"7;comment", 7},
      {"yes", 0},
      {"-", 0},
      {"- 1", 0},
      {"--1", 0},
      {"+-1", 0},
      {"0x10", 0},
      {"", 0},
  };
  // The quotes in the message make leading blanks and the empty input visible in a failure.
  for (const IntegerCase& c : cases) {
    EXPECT_EQ(ParseProfileInteger(c.text), c.value) << '"' << c.text << '"';
  }
}

// The limits here are the int64 ends: one past INT64_MAX or INT64_MIN clamps to that end. The
// 38-digit row shows that leading zeros alone never count as overflow.
TEST(ParseProfileNumberTest, AnySizeReadsAsTheNearestSixtyFourBitValue) {
  const struct {
    std::string text;
    std::int64_t value;
  } cases[] = {
      {"0", 0},
      {" 65537", 65537},
      {"-65537", -65537},
      {"4294967297", 4294967297LL},
      {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", INT64_MAX},
      {"99999999999999999999999999999999999999", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"-9223372036854775809", INT64_MIN},
      {"-99999999999999999999999999999999999999", INT64_MIN},
      {"00000000000000000000000000000000000042", 42},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseProfileNumber(c.text), c.value) << '"' << c.text << '"';
  // A number of a million digits costs one pass and stays the largest.
  EXPECT_EQ(ParseProfileNumber(std::string(1000000, '9')), INT64_MAX);
}

// An empty optional means the key must not be found; an empty string means it is found with an
// empty value.
struct FindCase {
  std::string content;
  std::string key;
  std::optional<std::string> value;
};

// Lines may end in CR LF, LF or a lone CR. Section and key names match case-insensitively after
// trimming, and the value is trimmed and split only at the first "=". Only the first section named
// General is searched: a later section of the same name is ignored even when the first lacks the
// key. Keys before any section, ';' lines and partial key names never match, and a key's inner
// space must match exactly.
TEST(FindIniValueTest, FindsFirstKeyOfFirstSection) {
  const std::vector<FindCase> cases = {
      {"[General]\r\nSkin=3\r\n", "Skin", "3"},
      {"[General]\nSkin=3", "Skin", "3"},
      {"[General]\rSkin=3\r", "Skin", "3"},
      {"[general]\r\nskin=3\r\n", "Skin", "3"},
      {"  [ GENERAL ]  \r\n  SKIN  =  3  \r\n", "Skin", "3"},
      {"[General]\r\nSkin=\r\n", "Skin", ""},
      {"[General]\r\nSkin=   \r\n", "Skin", ""},
      {"[General]\r\nSkin=1=2\r\n", "Skin", "1=2"},
      {"[General]\r\nSkin=3\r\nSkin=4\r\n", "Skin", "3"},
      {"[General]\r\nSkin=3\r\n[General]\r\nSkin=4\r\n", "Skin", "3"},
      {"[General]\r\nLanguage=2\r\n[General]\r\nSkin=4\r\n", "Skin", std::nullopt},
      {"[Other]\r\nSkin=9\r\n[General]\r\nSkin=4\r\n", "Skin", "4"},
      {"[General]\r\n[Other]\r\nSkin=9\r\n", "Skin", std::nullopt},
      {"Skin=9\r\n[General]\r\n", "Skin", std::nullopt},  // before any section
      {"[General]\r\n;Skin=9\r\n", "Skin", std::nullopt},
      {"[General]\r\n  ; Skin=9\r\nSkin=2", "Skin", "2"},
      {"[General]\r\nSkin\r\nSkin=2", "Skin", "2"},  // a line without "=" is no key
      {"[General]\r\nSkinny=2", "Skin", std::nullopt},
      {"[General]\r\nAlpha Blend=200\r\n", "Alpha Blend", "200"},
      {"[General]\r\nAlphaBlend=200\r\n", "Alpha Blend", std::nullopt},
      {"[General\r\nSkin=5\r\n", "Skin", "5"},  // a section line without "]"
      {"[General]x\r\nSkin=5\r\n", "Skin", "5"},
      {"[Generals]\r\nSkin=5\r\n", "Skin", std::nullopt},
      {"", "Skin", std::nullopt},
  };
  for (const FindCase& c : cases) {
    // The result is a view into c.content, which lives for the whole loop body.
    const std::optional<std::string_view> found = FindIniValue(c.content, "General", c.key);
    // ASSERT ends the test on a mismatch, so the dereference of c.value below only runs when both
    // sides have a value.
    ASSERT_EQ(found.has_value(), c.value.has_value()) << c.content;
    if (found) {
      EXPECT_EQ(*found, *c.value) << c.content;
    }
  }
}

// One rewrite: the text before, the key and value to set, and the exact text expected after.
struct SetCase {
  std::string before;
  std::string key;
  std::string value;
  std::string after;
};

// When the value is equal, nothing changes, not even the trailing blank. When the key is added,
// its line break copies the break of the line it follows: in "[General]\rA=1\r\n\n[Z]\r" the new
// line gets "\r\n". A file with no break at all, such as "[General]", gets CR LF.
TEST(SetIniValueTest, ChangesOnlyTheKeyLine) {
  const std::vector<SetCase> cases = {
      // New file: CR LF lines.
      {"", "Skin", "3", "[General]\r\nSkin=3\r\n"},
      {"", "Alpha Blend", "200", "[General]\r\nAlpha Blend=200\r\n"},
      // Existing key: everything before its value stays, trailing blanks go.
      {"[General]\r\nSkin=5\r\nLanguage=2\r\n", "Skin", "3", "[General]\r\nSkin=3\r\nLanguage=2\r\n"},
      {"[General]\r\n  skin = 5  \r\n", "Skin", "13", "[General]\r\n  skin = 13\r\n"},
      {"[General]\r\nSkin=\r\n", "Skin", "1", "[General]\r\nSkin=1\r\n"},
      {"[General]\nSkin=5", "Skin", "3", "[General]\nSkin=3"},
      // Same value: the text stays as it is.
      {"[General]\r\nSkin = 3 \r\n", "Skin", "3", "[General]\r\nSkin = 3 \r\n"},
      // Missing key: after the section's last non-blank line, the file's own breaks.
      {"[General]\r\nLanguage=2\r\n\r\n[Other]\r\nx=1\r\n", "Skin", "3",
       "[General]\r\nLanguage=2\r\nSkin=3\r\n\r\n[Other]\r\nx=1\r\n"},
      {"[General]\nLanguage=2\n", "Skin", "3", "[General]\nLanguage=2\nSkin=3\n"},
      {"[General]\nLanguage=2", "Skin", "3", "[General]\nLanguage=2\nSkin=3\n"},
      {"[General]", "Skin", "3", "[General]\r\nSkin=3\r\n"},
      {"[General]\r\n; note\r\n", "Skin", "3", "[General]\r\n; note\r\nSkin=3\r\n"},
      {"[General]\r\n;Skin=5\r\n", "Skin", "3", "[General]\r\n;Skin=5\r\nSkin=3\r\n"},
      {"[General]\rA=1\r\n\n[Z]\r", "Skin", "3", "[General]\rA=1\r\nSkin=3\r\n\n[Z]\r"},
      // Missing section: appended after a blank line.
      {"[Other]\r\nx=1\r\n", "Skin", "3", "[Other]\r\nx=1\r\n\r\n[General]\r\nSkin=3\r\n"},
      {"[Other]\nx=1", "Skin", "3", "[Other]\nx=1\n\n[General]\nSkin=3\n"},
      {"[Other]\r\nx=1\r\n\r\n", "Skin", "3", "[Other]\r\nx=1\r\n\r\n[General]\r\nSkin=3\r\n"},
      // Only the first section of the name changes.
      {"[General]\r\nA=1\r\n[General]\r\nSkin=5\r\n", "Skin", "3",
       "[General]\r\nA=1\r\nSkin=3\r\n[General]\r\nSkin=5\r\n"},
  };
  for (const SetCase& c : cases) {
    EXPECT_EQ(SetIniValue(c.before, "General", c.key, c.value), c.after) << c.before;
  }
}

// A comment line, another section, high bytes, an upper-case header, a line without "=" and blank
// lines must all come back byte for byte.
TEST(SetIniValueTest, BytesOutsideTheKeyLineSurvive) {
  const std::string before =
      "; settings\r\n[Window]\r\nLeft=10\r\n\r\n[GENERAL]\r\n\xE9t\xE9=\x80\r\nSkin=5\r\nOdd "
      "line\r\n\r\n[Z]\r\n";
  const std::string after = SetIniValue(before, "General", "Skin", "7");
  EXPECT_EQ(after,
            "; settings\r\n[Window]\r\nLeft=10\r\n\r\n[GENERAL]\r\n\xE9t\xE9=\x80\r\nSkin=7\r\nOdd "
            "line\r\n\r\n[Z]\r\n");
  // The optional view compares against the literal directly, so a missing key fails this check.
  EXPECT_EQ(FindIniValue(after, "General", "Skin"), "7");
  // A section before General still reads after the rewrite.
  EXPECT_EQ(FindIniValue(after, "Window", "Left"), "10");
}

}  // namespace
}  // namespace lexra
