// What the add-word window decides without any widget: which file its choice
// controls name, the column header it shows, how text enters its editor and
// how the editor's lines go back into a file, and the texts of its boxes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

#include "data/user_words.h"

namespace lexra {

// The file the choice controls select: Phrase when "Phrase" is ticked,
// whatever the direction; else English when "English - Indonesian" is
// selected; else Indonesian.
UserWordKind ChosenKind(bool phraseTicked, bool englishIndonesianSelected) noexcept;

// The line format shown above the editor for `kind`: "english_word =
// indonesian_word" for English, "indonesian_word = english_word" for the
// Indonesian and phrase files.
const char* FormatLineOf(UserWordKind kind) noexcept;

// The editor keeps every letter it is given in lower case: A-Z become a-z
// as they enter (typed, pasted, dropped or loaded); every other character,
// accented letters included, stays as it is, as in the lookup's own
// lower-casing. Works on code points, so the same rule serves bytes and
// Unicode text.
constexpr char32_t LowerEditorLetter(char32_t c) noexcept { return c >= U'A' && c <= U'Z' ? c + 32 : c; }
// The rule above over a whole Windows-1252 text.
std::string LowerEditorLetters(std::string_view text);

// A file's text as the editor shows it: one editor line per file line. A CR
// with its LF, a lone CR and a lone LF each end a line there (an edit box
// has no way to show an LF inside a line), and become "\n".
std::string EditorTextOfFile(std::string_view fileText);

// The editor's lines as a file's text: every "\n" becomes CR LF, the line
// break the editor writes. A final line break stays a final line break.
std::string FileTextOfEditor(std::string_view editorText);

// The warning for an incomplete line, `line` counting non-blank lines from 1.
std::string IncompleteLineMessage(std::size_t line);

// The message when a checked text could not be written to `fileName`.
std::string SaveFailedMessage(std::string_view fileName, const std::error_code& why);

}  // namespace lexra
