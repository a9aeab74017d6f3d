/*
 * Turns typed or copied text into the word a lookup searches for: CleanInput keeps spaces, letters
 * and inner apostrophes, and PrepareWord runs it only when asked, before lower-casing and
 * trimming.
 */
#include "lookup/clean_input.h"

#include "data/charset.h"

namespace lexra {

namespace {

constexpr unsigned char kTypographicApostrophe = 0x92;  // right single quotation mark

bool IsApostrophe(unsigned char byte) noexcept { return byte == '\'' || byte == kTypographicApostrophe; }

}  // namespace

std::string CleanInput(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == ' ' || IsLetter(byte)) {
      result.push_back(text[i]);
    } else if (IsApostrophe(byte) && i > 0 && i + 1 < text.size() &&
               IsLetter(static_cast<unsigned char>(text[i - 1])) &&
               IsLetter(static_cast<unsigned char>(text[i + 1]))) {
      // The neighbours are checked in `text`, not in `result`. The typographic byte is written as
      // a plain apostrophe, so WithoutApostrophes, which drops only '\'', removes it too.
      result.push_back('\'');
    }
  }
  return result;
}

std::string WithoutApostrophes(std::string_view word) {
  std::string result;
  result.reserve(word.size());
  for (const char c : word) {
    if (c != '\'') result.push_back(c);
  }
  return result;
}

std::string PrepareWord(std::string_view text, bool autoRemAlpha) {
  // Cleaning runs before Trim, so spaces left at either end by dropped characters are trimmed as
  // well.
  if (autoRemAlpha) return Trim(LowerAZ(CleanInput(text)));
  return Trim(LowerAZ(text));
}

}  // namespace lexra
