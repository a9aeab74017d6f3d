/*
 * Checks byte-level helpers for single-byte code page 1252 text: letter and word-character tests,
 * trimming, lowering and folding of A to Z only, and conversion to and from UTF-8.
 */
#include "data/charset.h"

#include <gtest/gtest.h>

namespace lexra {
namespace {

TEST(IsLetter, Windows1252Letters_AreLettersAndSymbolsAreNot) {
  // The string_view holds only the listed bytes, so the loop never sees a terminating NUL; byte 0
  // is checked on its own below.
  for (unsigned char c : std::string_view("AZaz\x83\x8A\x8C\x8E\x9A\x9C\x9E\x9F\xAA\xB5\xBA\xC0\xC9\xD6\xD8\xDF\xF6\xF8\xFF")) {
    EXPECT_TRUE(IsLetter(c)) << int(c);
  }
  for (unsigned char c : std::string_view("09 -'.,\t\x80\x85\x96\xA0\xA9\xB2\xD7\xF7")) {
    EXPECT_FALSE(IsLetter(c)) << int(c);
  }
  EXPECT_FALSE(IsLetter(0));
}

TEST(IsWordChar, LettersAndAsciiDigitsOnly) {
  EXPECT_TRUE(IsWordChar('0'));
  EXPECT_TRUE(IsWordChar('9'));
  EXPECT_TRUE(IsWordChar('k'));
  EXPECT_TRUE(IsWordChar(0xE9));
  EXPECT_FALSE(IsWordChar(0xB2));  // superscript two is no word character
  EXPECT_FALSE(IsWordChar('-'));
  EXPECT_FALSE(IsWordChar('('));
}

TEST(TrimAndLower, WorkOnBytes) {
  // Trim strips bytes up to 32 from both ends, so the control byte 0x01 goes too, while 0xA0
  // stays.
  EXPECT_EQ(Trim(" \t\r\n word \x01\r\n"), "word");
  EXPECT_EQ(Trim(" \t\r\n "), "");
  EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0");  // no-break space is above 32
  // Only A to Z are lowered, so the accented capital stays.
  EXPECT_EQ(LowerAZ("\xC9" "COLE"), "\xC9" "cole");
  EXPECT_EQ(LowerAZ("AbZ@[`{"), "abz@[`{");
}

TEST(EqualFoldedAZ, FoldsAToZOnly) {
  struct Case {
    std::string_view a, b;
    bool equal;
  } const cases[] = {
      {"", "", true},
      {"ABC", "abc", true},
      {"aBc=", "AbC=", true},
      {"abc", "abcd", false},
      {"\xC9", "\xE9", false},  // accented capitals are not folded
      {"@[`{", "@[`{", true},
      {"@", "`", false},  // 0x40 and 0x60 differ by 32 but are no letters
      {"[", "{", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EqualFoldedAZ(c.a, c.b), c.equal) << "'" << c.a << "' vs '" << c.b << "'";
    // Each pair is checked both ways round, so the comparison must be symmetric.
    EXPECT_EQ(EqualFoldedAZ(c.b, c.a), c.equal);
  }
}

TEST(Conversion, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  // Bytes 1 to 255 only; 0 is left out of the round trip.
  for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Conversion, Utf8ToCp1252_ReplacesWhatTheCodePageLacks) {
  // A whole well-formed character the code page lacks gives one '?', as the 2-byte and 4-byte
  // cases show, while malformed input gives one '?' per byte: two for the overlong pair, three for
  // the surrogate, two for the cut-short tail.
  EXPECT_EQ(Utf8ToCp1252("caf\xC3\xA9 \xE2\x82\xAC"), "caf\xE9 \x80");
  EXPECT_EQ(Utf8ToCp1252("\xC9\x99"), "?");              // IPA schwa
  EXPECT_EQ(Utf8ToCp1252("a\xF0\x9F\x98\x80" "b"), "a?b");  // emoji
  EXPECT_EQ(Utf8ToCp1252("\xC0\xAF"), "??");             // overlong slash
  EXPECT_EQ(Utf8ToCp1252("\xED\xA0\x80"), "???");        // surrogate
  EXPECT_EQ(Utf8ToCp1252("x\xE2\x82"), "x??");           // cut short
}

}  // namespace
}  // namespace lexra
