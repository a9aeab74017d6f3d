#include "tools/pack/transliterate.h"

#include <gtest/gtest.h>

#include <string>

namespace lexra::pack {
namespace {

TEST(TransliterateToCp1252, Table) {
  struct Case {
    const char* utf8;
    const char* cp1252;
  } cases[] = {
      {"plain ASCII", "plain ASCII"},
      // Characters the code page holds keep their own byte.
      {"caf\xC3\xA9", "caf\xE9"},                            // é
      {"\xE2\x80\x9Cquoted\xE2\x80\x9D", "\x93quoted\x94"},  // “ ”
      {"it\xE2\x80\x99s", "it\x92s"},                        // ’
      {"\xE2\x82\xAC"
       "5",
       "\x80"
       "5"},  // €
      {"\xC5\xA0"
       "koda",
       "\x8Akoda"},  // Š
      {"a\xE2\x80\x94"
       "b",
       "a\x97"
       "b"},  // —
      // Latin letters the code page lacks lose their accent.
      {"T\xC5\x8Dky\xC5\x8D", "Tokyo"},  // ō
      {"\xC4\x8C"
       "e\xC5\xA1ko",
       "Ce\x9Ako"},                       // Č, š
      {"Bucure\xC8\x99ti", "Bucuresti"},  // ș (comma below)
      {"\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       "L\xF3"
       "dz"},                               // Ł ó d ź
      {"Vi\xE1\xBB\x87t Nam", "Viet Nam"},  // ệ
      {"\xE1\xBB\xA8ng", "Ung"},            // Ứ
      // Letters spelled with several.
      {"\xC5\x8B", "ng"},  // ŋ
      {"\xC9\x99", "e"},   // ə
      {"\xCA\x83"
       "i",
       "shi"},                                                         // ʃ
      {"\xCE\xB1\xCE\xB2\xCE\xB3", "abg"},                             // αβγ
      {"\xCE\x98\xCE\xB5\xCF\x8C\xCF\x82", "Theos"},                   // Θεός
      {"\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0", "Moskva"},  // Москва
      // Digits, dashes and signs.
      {"C\xE2\x82\x86H\xE2\x82\x88O\xE2\x82\x87", "C6H8O7"},  // subscripts
      {"10\xE2\x81\xB9", "109"},                              // superscript nine
      {"10\xC2\xB2", "10\xB2"},                               // ² is in the code page
      {"10\xE2\x88\x92"
       "24",
       "10-24"},                  // minus sign
      {"x\xE2\x80\x90y", "x-y"},  // hyphen U+2010
      {"5\xE2\x80\xB2", "5'"},    // prime
      // Dropped: CJK, combining marks, zero-width characters.
      {"Liu \xE5\x8A\x89", "Liu "},
      {"e\xCC\x81", "e"},
      {"a\xE2\x80\x8B"
       "b",
       "ab"},
      // Line breaks and tabs become spaces; other controls and NUL go.
      {"a\r\nb", "a  b"},
      {"a\tb\x0B"
       "c",
       "a b c"},
      {"a\xE2\x80\xA8"
       "b",
       "a b"},
      {"a\xC2\x85"
       "b",
       "a b"},
      {"a\x01\x1F\x7F"
       "b",
       "ab"},
      {"a\xC2\x81"
       "b",
       "ab"},  // C1 control
      // Malformed UTF-8 is dropped byte by byte, the rest survives.
      {"a\xFF"
       "b",
       "ab"},
      {"a\xC3"
       "b",
       "ab"},
      {"a\xE2\x82", "a"},
      {"a\xC0\xAF"
       "b",
       "ab"},  // overlong '/'
      {"a\xED\xA0\x80"
       "b",
       "ab"},  // surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(TransliterateToCp1252(c.utf8), c.cp1252) << c.utf8;
}

TEST(TransliterateToCp1252, EmbeddedNulIsDropped) {
  EXPECT_EQ(TransliterateToCp1252(std::string("a\0b", 3)), "ab");
}

TEST(TransliterateToCp1252, NeverEmitsControlBytes) {
  // Every code point of the first two planes' interesting ranges, one by one.
  std::string all;
  for (char32_t cp = 1; cp < 0x3100; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    if (cp < 0x80) {
      all.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      all.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      all.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      all.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      all.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      all.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  const std::string out = TransliterateToCp1252(all);
  for (const char c : out) EXPECT_GE(static_cast<unsigned char>(c), 32u);
  // Letters of Latin Extended-A all have a spelling.
  for (char32_t cp = 0x100; cp < 0x180; ++cp) {
    if (cp == 0x152 || cp == 0x153 || cp == 0x160 || cp == 0x161 || cp == 0x178 || cp == 0x17D ||
        cp == 0x17E) {
      continue;  // in the code page itself
    }
    EXPECT_FALSE(TransliterateCodePoint(cp).empty()) << std::hex << static_cast<unsigned>(cp);
  }
}

TEST(CollapseSpaces, Table) {
  EXPECT_EQ(CollapseSpaces("  a   b  "), "a b");
  EXPECT_EQ(CollapseSpaces("   "), "");
  EXPECT_EQ(CollapseSpaces("ab"), "ab");
}

}  // namespace
}  // namespace lexra::pack
