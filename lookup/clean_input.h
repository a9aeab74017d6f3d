// Clean-up of the text a lookup starts from (the edit box or the clipboard).
#pragma once

#include <string>
#include <string_view>

namespace lexra {

// Keeps every space (code 32) and every letter (IsLetter) of `text` in
// order and drops everything else: digits, tabs, line breaks, hyphens,
// punctuation. An apostrophe between two letters stays, so that "he'll"
// and "it's" are not read as "hell" and "its"; the typographic one (code
// 146) becomes the plain one. Any other apostrophe, quote mark or accent
// goes. Does not trim: spaces at either end, and those left around
// removed characters, stay.
std::string CleanInput(std::string_view text);

// `word` without its apostrophes: what the lookup tries when a word with
// one is not a headword ("john's" -> "johns", whose base is "john").
std::string WithoutApostrophes(std::string_view word);

// The word a lookup searches for, prepared from the typed or copied text:
// with `autoRemAlpha` (the "AutoRemAlpha" option) CleanInput, then A-Z
// lower-cased, then trimmed; without it only lower-cased and trimmed.
std::string PrepareWord(std::string_view text, bool autoRemAlpha);

}  // namespace lexra
