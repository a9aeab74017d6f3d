// Fuzzes the "HotKey" text of "Lexra.ini": any bytes give either a
// combination of the known modifiers with a real keysym, or a problem to
// show, or (blank text only) no shortcut at all.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/hot_key.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const lexra::HotKeyParse parsed = lexra::ParseHotKey(text);
  bool blank = true;
  for (char c : text) blank = blank && static_cast<unsigned char>(c) <= ' ';
  if (parsed.key) {
    constexpr std::uint16_t known = lexra::kShiftMask | lexra::kControlMask | lexra::kMod1Mask | lexra::kMod4Mask;
    if (!parsed.problem.empty() || (parsed.key->modifiers & ~known) != 0 || parsed.key->keysym == 0) std::abort();
  } else if (parsed.problem.empty() != blank) {
    std::abort();
  }
  return 0;
}
