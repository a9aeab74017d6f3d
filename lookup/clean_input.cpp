#include "lookup/clean_input.h"

#include "data/charset.h"

namespace lexra {

std::string CleanInput(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == ' ' || IsLetter(byte)) result.push_back(c);
  }
  return result;
}

std::string PrepareWord(std::string_view text, bool autoRemAlpha) {
  if (autoRemAlpha) return Trim(LowerAZ(CleanInput(text)));
  return Trim(LowerAZ(text));
}

}  // namespace lexra
