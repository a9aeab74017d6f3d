/*
 * Builds the tray tooltip from the last word: control bytes and spaces are trimmed from both ends,
 * and the word is cut at kTrayToolTipWord bytes.
 */
#include "app/tray_rules.h"

namespace lexra {

std::string TrayToolTip(std::string_view lastWord) {
  while (!lastWord.empty() && static_cast<unsigned char>(lastWord.front()) <= ' ') lastWord.remove_prefix(1);
  while (!lastWord.empty() && static_cast<unsigned char>(lastWord.back()) <= ' ') lastWord.remove_suffix(1);
  if (lastWord.empty()) return "Lexra";
  // A 70-byte word keeps its first 64 bytes, so the tooltip is 7 + 64 + 3 = 74 bytes.
  if (lastWord.size() > kTrayToolTipWord) return "Lexra: " + std::string(lastWord.substr(0, kTrayToolTipWord)) + "...";
  return "Lexra: " + std::string(lastWord);
}

}  // namespace lexra
