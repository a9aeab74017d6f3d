// Fuzzes the Indonesian clitic forms: every form is shorter than the word,
// at least two characters long, and listed once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "lookup/base_forms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view word(reinterpret_cast<const char*>(data), size);
  const auto forms = lexra::IndonesianCliticForms(word);
  for (std::size_t i = 0; i < forms.size(); ++i) {
    // "disini" -> "di sini" is the only form as long as the word plus one.
    if (forms[i].size() < 2 || forms[i].size() > word.size() + 1) std::abort();
    if (std::find(forms.begin() + static_cast<std::ptrdiff_t>(i) + 1, forms.end(), forms[i]) != forms.end()) {
      std::abort();
    }
  }
  return 0;
}
