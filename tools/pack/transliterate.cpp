/*
 * Converts UTF-8 text to Windows-1252 bytes. TransliterateToCp1252 decodes one code point at a
 * time with DecodeUtf8, turns line-break controls into spaces and drops the other controls, and
 * keeps ASCII as is. For any other code point it asks UnicodeToCp1252 for a code-page byte, and
 * failing that appends the spelling from TransliterateCodePoint. That function tries fixed ranges
 * first (Latin Extended-A, combining marks, Greek, Cyrillic, Vietnamese, full-width ASCII), then a
 * binary search of the sorted kSpecials table. CollapseSpaces is a separate pass a caller can run
 * on the result.
 */
#include "tools/pack/transliterate.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "data/charset.h"

namespace lexra::pack {
namespace {

// Latin Extended-A (U+0100..U+017F): the base letter of each code point,
// '*' where the spelling takes more than one letter (see kSpecials).
constexpr std::string_view kLatinExtendedA =
    "AaAaAaCcCcCcCcDd"
    "DdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIi"
    "Ii**JjKkkLlLlLlL"
    "lLlNnNnNn***OoOo"
    "Oo**RrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUu"
    "UuUuWwYyYZzZzZzs";
// One character per code point, so the index is cp - 0x100; the assertion catches a row of the
// wrong length.
static_assert(kLatinExtendedA.size() == 0x80);

// Cyrillic capitals U+0410..U+042F; the small letters U+0430..U+044F are
// spelled the same in lower case.
constexpr std::array<std::string_view, 32> kCyrillicUpper = {
    "A", "B", "V", "G", "D", "E",  "Zh", "Z",  "I",  "Y",    "K", "L", "M", "N", "O",  "P",
    "R", "S", "T", "U", "F", "Kh", "Ts", "Ch", "Sh", "Shch", "",  "Y", "",  "E", "Yu", "Ya"};
// Entries 26 and 28 are empty in both Cyrillic tables, so those two letters are dropped.
constexpr std::array<std::string_view, 32> kCyrillicLower = {
    "a", "b", "v", "g", "d", "e",  "zh", "z",  "i",  "y",    "k", "l", "m", "n", "o",  "p",
    "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "",  "y", "",  "e", "yu", "ya"};

// Greek U+0391..U+03C9 (U+03A2 is unassigned; the accented small letters
// U+03AA..U+03B0 are handled through the table below).
constexpr std::array<std::string_view, 25> kGreekUpper = {"A", "B", "G", "D",  "E",  "Z",  "E", "Th", "I",
                                                          "K", "L", "M", "N",  "X",  "O",  "P", "R",  "",
                                                          "S", "T", "Y", "Ph", "Ch", "Ps", "O"};
// Entry 17 differs from the capitals: U+03A2 is unassigned and stays empty, while U+03C2, the
// final sigma, is spelled s.
constexpr std::array<std::string_view, 25> kGreekLower = {"a", "b", "g", "d",  "e",  "z",  "e", "th", "i",
                                                          "k", "l", "m", "n",  "x",  "o",  "p", "r",  "s",
                                                          "s", "t", "y", "ph", "ch", "ps", "o"};

// Pairs a code point with its spelling; the views returned from here point into the constant
// table, so they stay valid after the call.
struct Special {
  char32_t cp;
  std::string_view text;
};

// Everything else with a sensible spelling, sorted by code point.
constexpr Special kSpecials[] = {
    {0x0085, " "},  // next line
    {0x0132, "IJ"},
    {0x0133, "ij"},
    {0x0149, "'n"},
    {0x014A, "NG"},
    {0x014B, "ng"},
    {0x0152, "OE"},
    {0x0153, "oe"},
    {0x0180, "b"},
    {0x0181, "B"},
    {0x0187, "C"},
    {0x0188, "c"},
    {0x0189, "D"},
    {0x018A, "D"},
    {0x018F, "E"},
    {0x0190, "E"},
    {0x0193, "G"},
    {0x0194, "G"},
    {0x0196, "I"},
    {0x0197, "I"},
    {0x0198, "K"},
    {0x0199, "k"},
    {0x019A, "l"},
    {0x019D, "N"},
    {0x019E, "n"},
    {0x01A0, "O"},
    {0x01A1, "o"},
    {0x01AF, "U"},
    {0x01B0, "u"},
    {0x01B3, "Y"},
    {0x01B4, "y"},
    {0x01B5, "Z"},
    {0x01B6, "z"},
    {0x01B7, "Z"},
    {0x01CD, "A"},
    {0x01CE, "a"},
    {0x01CF, "I"},
    {0x01D0, "i"},
    {0x01D1, "O"},
    {0x01D2, "o"},
    {0x01D3, "U"},
    {0x01D4, "u"},
    {0x01D5, "U"},
    {0x01D6, "u"},
    {0x01D7, "U"},
    {0x01D8, "u"},
    {0x01D9, "U"},
    {0x01DA, "u"},
    {0x01DB, "U"},
    {0x01DC, "u"},
    {0x01E6, "G"},
    {0x01E7, "g"},
    {0x01EA, "O"},
    {0x01EB, "o"},
    {0x01F0, "j"},
    {0x0218, "S"},
    {0x0219, "s"},
    {0x021A, "T"},
    {0x021B, "t"},
    {0x0250, "a"},
    {0x0251, "a"},
    {0x0252, "o"},
    {0x0253, "b"},
    {0x0254, "o"},
    {0x0255, "c"},
    {0x0256, "d"},
    {0x0257, "d"},
    {0x0258, "e"},
    {0x0259, "e"},
    {0x025A, "e"},
    {0x025B, "e"},
    {0x025C, "e"},
    {0x025F, "j"},
    {0x0261, "g"},
    {0x0263, "g"},
    {0x0266, "h"},
    {0x0268, "i"},
    {0x026A, "i"},
    {0x026B, "l"},
    {0x026C, "l"},
    {0x0272, "n"},
    {0x0273, "n"},
    {0x0275, "o"},
    {0x0278, "f"},
    {0x0279, "r"},
    {0x027B, "r"},
    {0x027D, "r"},
    {0x027E, "r"},
    {0x0280, "R"},
    {0x0281, "r"},
    {0x0282, "s"},
    {0x0283, "sh"},
    {0x0288, "t"},
    {0x0289, "u"},
    {0x028A, "u"},
    {0x028B, "v"},
    {0x028C, "u"},
    {0x028D, "w"},
    {0x028E, "y"},
    {0x028F, "y"},
    {0x0290, "z"},
    {0x0291, "z"},
    {0x0292, "zh"},
    {0x029D, "j"},
    {0x02B9, "'"},
    {0x02BB, "'"},
    {0x02BC, "'"},
    {0x02BE, "'"},
    {0x02BF, "'"},
    {0x0386, "A"},
    {0x0388, "E"},
    {0x0389, "E"},
    {0x038A, "I"},
    {0x038C, "O"},
    {0x038E, "Y"},
    {0x038F, "O"},
    {0x0390, "i"},
    {0x03AA, "I"},
    {0x03AB, "Y"},
    {0x03AC, "a"},
    {0x03AD, "e"},
    {0x03AE, "e"},
    {0x03AF, "i"},
    {0x03B0, "y"},
    {0x03CA, "i"},
    {0x03CB, "y"},
    {0x03CC, "o"},
    {0x03CD, "y"},
    {0x03CE, "o"},
    {0x0401, "Yo"},
    {0x0451, "yo"},
    {0x1E0C, "D"},
    {0x1E0D, "d"},
    {0x1E24, "H"},
    {0x1E25, "h"},
    {0x1E37, "l"},
    {0x1E43, "m"},
    {0x1E45, "n"},
    {0x1E47, "n"},
    {0x1E5B, "r"},
    {0x1E63, "s"},
    {0x1E6D, "t"},
    {0x2000, " "},
    {0x2001, " "},
    {0x2002, " "},
    {0x2003, " "},
    {0x2004, " "},
    {0x2005, " "},
    {0x2006, " "},
    {0x2007, " "},
    {0x2008, " "},
    {0x2009, " "},
    {0x200A, " "},
    {0x2010, "-"},
    {0x2011, "-"},
    {0x2012, "-"},
    {0x2015, "-"},
    {0x2016, "||"},
    {0x201B, "'"},
    {0x201F, "\""},
    {0x2024, "."},
    {0x2025, ".."},
    {0x2028, " "},
    {0x2029, " "},
    {0x202F, " "},
    {0x2032, "'"},
    {0x2033, "\""},
    {0x2043, "-"},
    {0x2044, "/"},
    {0x205F, " "},
    {0x2070, "0"},
    {0x2071, "i"},
    {0x2074, "4"},
    {0x2075, "5"},
    {0x2076, "6"},
    {0x2077, "7"},
    {0x2078, "8"},
    {0x2079, "9"},
    {0x207A, "+"},
    {0x207B, "-"},
    {0x207C, "="},
    {0x207D, "("},
    {0x207E, ")"},
    {0x207F, "n"},
    {0x2080, "0"},
    {0x2081, "1"},
    {0x2082, "2"},
    {0x2083, "3"},
    {0x2084, "4"},
    {0x2085, "5"},
    {0x2086, "6"},
    {0x2087, "7"},
    {0x2088, "8"},
    {0x2089, "9"},
    {0x208A, "+"},
    {0x208B, "-"},
    {0x208C, "="},
    {0x208D, "("},
    {0x208E, ")"},
    {0x20A8, "Rs"},
    {0x20B9, "Rs"},
    {0x2103,
     "\xB0"
     "C"},
    {0x2109,
     "\xB0"
     "F"},
    {0x2116, "No"},
    {0x2153, "1/3"},
    {0x2154, "2/3"},
    {0x2155, "1/5"},
    {0x215B, "1/8"},
    {0x2190, "<-"},
    {0x2192, "->"},
    {0x2194, "<->"},
    {0x21D2, "=>"},
    {0x2212, "-"},
    {0x2215, "/"},
    {0x2217, "*"},
    {0x2219, "\xB7"},
    {0x2248, "~"},
    {0x2260, "!="},
    {0x2264, "<="},
    {0x2265, ">="},
    {0x22C5, "\xB7"},
    {0x3000, " "},
};

// Requires strictly increasing code points, which also rules out duplicates, because
// TransliterateCodePoint finds entries with std::lower_bound.
constexpr bool SpecialsSorted() {
  for (std::size_t i = 1; i < std::size(kSpecials); ++i) {
    if (kSpecials[i - 1].cp >= kSpecials[i].cp) return false;
  }
  return true;
}
static_assert(SpecialsSorted(), "kSpecials must be sorted by code point");

// Decodes one UTF-8 sequence at text[pos]; advances pos. Returns -1 for a
// malformed sequence (pos then skips one byte), the code point otherwise.
long DecodeUtf8(std::string_view text, std::size_t& pos) {
  // Callers must keep pos below text.size(); the loop in TransliterateToCp1252 does.
  const auto b0 = static_cast<unsigned char>(text[pos]);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int extra;
  char32_t cp;
  char32_t min;
  // Lead bytes C0, C1 and F5 to FF are rejected outright; C0 and C1 could only start overlong
  // two-byte forms.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++pos;
    return -1;
  }
  for (int i = 1; i <= extra; ++i) {
    // A sequence cut off by the end of the text counts as malformed.
    if (pos + i >= text.size()) {
      ++pos;
      return -1;
    }
    const auto b = static_cast<unsigned char>(text[pos + i]);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return -1;
    }
    // E2 82 AC builds 0x2, then 0x82, then 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Rejects overlong three- and four-byte forms, values past U+10FFFF and UTF-16 surrogates; on
  // any failure only the lead byte is skipped, so decoding resumes at the next byte.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return -1;
  }
  pos += extra + 1;
  return static_cast<long>(cp);
}

}  // namespace

std::string_view TransliterateCodePoint(char32_t cp) noexcept {
  if (cp >= 0x0100 && cp <= 0x017F) {
    const std::size_t i = cp - 0x0100;
    // Entries marked '*', such as U+0132 and U+0133, fall through to kSpecials, which spells them
    // IJ and ij.
    if (kLatinExtendedA[i] != '*') return kLatinExtendedA.substr(i, 1);
  }
  if (cp >= 0x0300 && cp <= 0x036F) return {};  // combining marks
  if (cp >= 0x0391 && cp <= 0x03A9) return kGreekUpper[cp - 0x0391];
  if (cp >= 0x03B1 && cp <= 0x03C9) return kGreekLower[cp - 0x03B1];
  if (cp >= 0x0410 && cp <= 0x042F) return kCyrillicUpper[cp - 0x0410];
  if (cp >= 0x0430 && cp <= 0x044F) return kCyrillicLower[cp - 0x0430];
  if (cp >= 0x1EA0 && cp <= 0x1EF9) {
    // Vietnamese letters with two marks, capital and small alternating:
    // A from U+1EA0, E from U+1EB8, I from U+1EC8, O from U+1ECC, U from
    // U+1EE4, Y from U+1EF2.
    static constexpr std::string_view kUpper = "AEIOUY";
    static constexpr std::string_view kLower = "aeiouy";
    static constexpr char32_t kStarts[] = {0x1EA0, 0x1EB8, 0x1EC8, 0x1ECC, 0x1EE4, 0x1EF2};
    std::size_t k = 0;
    while (k + 1 < std::size(kStarts) && cp >= kStarts[k + 1]) ++k;
    return (cp % 2 == 0 ? kUpper : kLower).substr(k, 1);
  }
  if (cp >= 0xFF01 && cp <= 0xFF5E) {  // full-width ASCII
    static constexpr std::string_view kAscii =
        "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
    // The block mirrors ASCII 0x21 to 0x7E, so U+FF21 maps to index 0x20, which is A.
    return kAscii.substr(cp - 0xFF01, 1);
  }
  const auto* end = std::end(kSpecials);
  const auto* it =
      std::lower_bound(std::begin(kSpecials), end, cp, [](const Special& s, char32_t c) { return s.cp < c; });
  // lower_bound gives the first entry not below cp; only an exact match counts, and otherwise the
  // code point has no spelling.
  if (it != end && it->cp == cp) return it->text;
  return {};
}

std::string TransliterateToCp1252(std::string_view utf8) {
  std::string out;
  // This is only a hint: multi-letter spellings such as shch can make the result longer than the
  // input.
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const long decoded = DecodeUtf8(utf8, pos);
    // The decoder has already stepped past the bad byte, so the loop just continues.
    if (decoded < 0) continue;
    const auto cp = static_cast<char32_t>(decoded);
    if (cp == '\t' || cp == '\n' || cp == '\r' || cp == 0x0B || cp == 0x0C) {
      out.push_back(' ');
      continue;
    }
    // U+0085 is kept out of this drop so that it can reach kSpecials, where it becomes a space.
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F && cp != 0x85)) continue;
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    // U+0085 skips the code-page lookup and goes straight to the table; only a result of 0x80 or
    // more is taken as a code-page byte, and anything else falls to transliteration.
    const int byte = cp == 0x85 ? -1 : UnicodeToCp1252(cp);
    if (byte >= 0x80) {  // the code page's own character (C1 controls were dropped above)
      out.push_back(static_cast<char>(byte));
      continue;
    }
    // An empty spelling appends nothing, which drops the code point.
    out += TransliterateCodePoint(cp);
  }
  return out;
}

std::string CollapseSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool pendingSpace = false;
  for (const char c : text) {
    if (c == ' ') {
      // A space is remembered only once something has been written, which trims leading spaces,
      // and one still pending at the end is never written, which trims trailing ones; "  a  b "
      // gives "a b", and only ' ' counts, not tabs.
      pendingSpace = !out.empty();
      continue;
    }
    if (pendingSpace) out.push_back(' ');
    pendingSpace = false;
    out.push_back(c);
  }
  return out;
}

}  // namespace lexra::pack
