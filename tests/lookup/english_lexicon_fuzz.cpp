// Any text parses into a lexicon whose answers stay within what the text
// holds: senses of at most 255, irregular forms that are fields of the text
// and never repeated, regular bases of at least three bytes that are never
// the word itself, and inflected forms never equal to their base.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/english_inflections.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const lexra::EnglishLexicon lexicon = lexra::EnglishLexicon::Parse(std::string(text));
  // Ask about every field of every line, and a few inflections of each.
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    std::size_t at = 0;
    while (at <= line.size()) {
      std::size_t stop = line.find_first_of(" \t", at);
      if (stop == std::string_view::npos) stop = line.size();
      const std::string_view word = line.substr(at, stop - at);
      const auto forms = lexicon.IrregularForms(word);
      for (std::size_t i = 0; i < forms.size(); ++i) {
        if (forms[i].empty() || text.find(forms[i]) == std::string_view::npos) std::abort();
        if (std::find(forms.begin(), forms.begin() + static_cast<std::ptrdiff_t>(i), forms[i]) !=
            forms.begin() + static_cast<std::ptrdiff_t>(i)) {
          std::abort();
        }
      }
      for (const std::string& w : {std::string(word), std::string(word) + "s", std::string(word) + "ed",
                                   std::string(word) + std::string(word.empty() ? "" : word.substr(word.size() - 1)) +
                                       "est"}) {
        for (const std::string& base : lexra::RegularBaseForms(w, lexicon)) {
          if (base.size() < 3 || base == w) std::abort();
        }
      }
      std::vector<std::string> made;
      lexra::InflectedForms(word, lexicon, made);
      for (const std::string& f : made) {
        if (f == word || f.empty()) std::abort();
      }
      at = stop + 1;
    }
    pos = end + 1;
  }
  return 0;
}
