// The formatting's whole-word rule, shared by every rich-text view and by
// the formatting of meanings. (The phrase search has a stricter rule of its
// own, WholeWordPos in lookup/phrase_search.h: there the characters just
// outside a match must never be word characters.)
#pragma once

#include <cstddef>
#include <string_view>

namespace lexra {

// Position of the first case-sensitive match of `what` in `text` that starts
// at or after `from` and is a whole word, or -1 when there is none (also for
// an empty `what` and for `from` past the end).
//
// Word characters are those of IsWordChar: Windows-1252 letters and the
// digits 0-9. A match is whole when at its start the character before it is
// not a word character or its own first character is not one, and likewise
// at its end (the character after it, or its own last character). So "kk"
// is never found inside "kkt", "-kseru" is found in "a-kseru" and "Sl" is
// found in "(Sl)".
long FindFormattingWholeWord(std::string_view text, std::string_view what, std::size_t from) noexcept;

// Whether the `length` characters of `text` at `start` form a whole word by
// the rule above; the range must lie inside `text` and not be empty.
bool IsFormattingWholeWordAt(std::string_view text, std::size_t start, std::size_t length) noexcept;

}  // namespace lexra
