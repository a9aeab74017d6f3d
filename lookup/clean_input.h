// Clean-up of the text a lookup starts from (the edit box or the clipboard).
#pragma once

#include <string>
#include <string_view>

namespace lexra {

// Keeps every space (code 32) and every letter (IsLetter) of `text` in
// order and drops everything else: digits, tabs, line breaks, hyphens,
// apostrophes, punctuation. Does not trim: spaces at either end, and those
// left around removed characters, stay.
std::string CleanInput(std::string_view text);

// The word a lookup searches for, prepared from the typed or copied text:
// with `autoRemAlpha` (the "AutoRemAlpha" option) CleanInput, then A-Z
// lower-cased, then trimmed; without it only lower-cased and trimmed.
std::string PrepareWord(std::string_view text, bool autoRemAlpha);

}  // namespace lexra
