// Any text parses into a list whose forms give bases that are never empty,
// never the form itself and never repeated, and none holding a line end or
// a tab.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lookup/base_forms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  lexra::EnglishExceptions e = lexra::EnglishExceptions::Parse(text);
  // Ask for every first field of a line.
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    const std::string_view form = line.substr(0, line.find('\t'));
    const auto bases = e.BaseForms(form);
    for (std::size_t i = 0; i < bases.size(); ++i) {
      const std::string& b = bases[i];
      if (b.empty() || b == form || b.find_first_of("\t\r\n") != std::string::npos) std::abort();
      if (std::find(bases.begin(), bases.begin() + static_cast<std::ptrdiff_t>(i), b) !=
          bases.begin() + static_cast<std::ptrdiff_t>(i)) {
        std::abort();
      }
    }
    pos = end + 1;
  }
  return 0;
}
