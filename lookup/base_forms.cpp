#include "lookup/base_forms.h"

#include <algorithm>
#include <new>

#include "data/file_io.h"

namespace lexra {

EnglishExceptions EnglishExceptions::Parse(std::string_view text) {
  EnglishExceptions out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;

    if (line.empty() || line.front() == '#') continue;
    const std::size_t tab = line.find('\t');
    if (tab == 0 || tab == std::string_view::npos) continue;
    const std::string_view form = line.substr(0, tab);
    std::vector<std::string>* bases = nullptr;
    std::string_view rest = line.substr(tab + 1);
    while (true) {
      const std::size_t next = rest.find('\t');
      const std::string_view base = rest.substr(0, next);
      if (!base.empty() && base != form) {
        if (bases == nullptr) {
          auto it = out.forms_.find(form);
          if (it == out.forms_.end())
            it = out.forms_.emplace(std::string(form), std::vector<std::string>{}).first;
          bases = &it->second;
        }
        if (std::find(bases->begin(), bases->end(), base) == bases->end()) bases->emplace_back(base);
      }
      if (next == std::string_view::npos) break;
      rest = rest.substr(next + 1);
    }
  }
  return out;
}

std::vector<std::string> EnglishExceptions::BaseForms(std::string_view word) {
  const auto it = forms_.find(word);
  return it == forms_.end() ? std::vector<std::string>{} : it->second;
}

std::optional<EnglishExceptions> ReadEnglishExceptions(const std::filesystem::path& dir) {
  std::string text;
  if (ReadWholeFile(dir / kEnglishBaseFormsFileName, text) != ReadOutcome::Read) return std::nullopt;
  try {
    return EnglishExceptions::Parse(text);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace lexra
