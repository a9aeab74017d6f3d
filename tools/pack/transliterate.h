// UTF-8 dictionary text to the program's Windows-1252, keeping what the
// code page can hold and spelling the rest in letters it has.
#pragma once

#include <string>
#include <string_view>

namespace lexra::pack {

// The Windows-1252 spelling of a code point the code page lacks: a base
// letter for accented Latin letters (ā -> a, č -> c), a few letters for
// ligatures and Greek (ŋ -> ng, θ -> th), ASCII for dashes, minus signs,
// sub- and superscript digits and the like. Empty when there is no
// sensible spelling (CJK, combining marks, symbols), so the caller drops it.
// Code points the code page holds are not this function's business.
std::string_view TransliterateCodePoint(char32_t cp) noexcept;

// Converts UTF-8 text to Windows-1252: code points the code page holds map
// directly, others go through TransliterateCodePoint, what is left is
// dropped. Tab, CR, LF and the other line breaks become a space; NUL, the
// remaining C0/C1 control characters and malformed UTF-8 bytes are dropped.
// The result never holds a byte below 32.
std::string TransliterateToCp1252(std::string_view utf8);

// Replaces each run of spaces with one space and trims both ends.
std::string CollapseSpaces(std::string_view text);

}  // namespace lexra::pack
