// Windows-1252, the one character set of the core.
//
// All text inside the core is single-byte Windows-1252 held in std::string.
// This header is the single place that knows which bytes are letters and
// how bytes map to Unicode; widgets and command-line tools convert at their
// boundary with the functions below and nowhere else.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lexra {

// True for the bytes Windows-1252 classes as alphabetic: A-Z, a-z and the
// letters above 127 (accented Latin letters, Š Œ Ž š œ ž Ÿ ƒ ª µ º ˆ).
bool IsLetter(unsigned char c) noexcept;

// True for a letter or one of the digits 0-9. This is the word character
// of every whole-word test in the program (phrases, formatting, views).
bool IsWordChar(unsigned char c) noexcept;

// Drops every byte with a code up to 32 (space, tab, CR, LF and the other
// control characters) from both ends.
std::string_view TrimView(std::string_view text) noexcept;
std::string Trim(std::string_view text);

// Replaces A-Z by a-z; every other byte, accented capitals included, stays.
std::string LowerAZ(std::string_view text);
unsigned char LowerAZ(unsigned char c) noexcept;

// True when `a` and `b` have the same length and are equal once A-Z are
// folded to a-z; every other byte, accented capitals included, matches
// only itself. The one case-blind comparison of the core (user word names,
// INI sections and keys, the row a lookup shows).
bool EqualFoldedAZ(std::string_view a, std::string_view b) noexcept;

// The Unicode code point of one Windows-1252 byte. The five bytes the code
// page leaves undefined (81 8D 8F 90 9D) map to the C1 controls of the same
// value, so every byte survives a round trip.
char32_t Cp1252ToUnicode(unsigned char c) noexcept;

// The Windows-1252 byte for a code point, or -1 when the code page lacks it.
int UnicodeToCp1252(char32_t cp) noexcept;

// Whole-text conversions for the boundaries. Utf8ToCp1252 writes
// `replacement` for each code point the code page lacks and for each
// malformed UTF-8 sequence; it never emits bytes the input did not ask for.
std::string Cp1252ToUtf8(std::string_view text);
std::string Utf8ToCp1252(std::string_view utf8, char replacement = '?');

// UTF-8 and code points, for text the code page cannot hold (the IPA).
// Each malformed sequence decodes to U+FFFD; AppendUtf8 writes any code
// point up to U+10FFFF.
std::u32string Utf8ToCodePoints(std::string_view utf8);
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace lexra
