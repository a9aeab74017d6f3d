/*
 * Maps FoundLanguage to and from "en-id" and "id-en". StudyList keeps words in the order they were
 * added and matches them by trimmed, A-Z folded headword within one language. Every add or removal
 * increments changes_.
 */
#include "history/study_list.h"

#include <utility>

#include "data/charset.h"

namespace lexra {

std::string_view StudyDirectionName(FoundLanguage language) noexcept {
  // Any language other than Indonesian is named "en-id".
  return language == FoundLanguage::Indonesian ? "id-en" : "en-id";
}

std::optional<FoundLanguage> StudyLanguageOfName(std::string_view name) noexcept {
  if (name == "en-id") return FoundLanguage::English;
  if (name == "id-en") return FoundLanguage::Indonesian;
  return std::nullopt;
}

std::optional<std::size_t> StudyList::Find(std::string_view headword, FoundLanguage language) const noexcept {
  const std::string_view wanted = TrimView(headword);
  for (std::size_t i = 0; i < words_.size(); ++i) {
    if (words_[i].language == language && EqualFoldedAZ(TrimView(words_[i].headword), wanted)) return i;
  }
  return std::nullopt;
}

bool StudyList::Toggle(StudyWord word) {
  // A blank or all-space headword returns false and leaves the list unchanged.
  if (TrimView(word.headword).empty()) return false;
  if (const auto row = Find(word.headword, word.language)) {
    Remove(*row);
    return false;
  }
  // The headword is stored trimmed.
  word.headword = Trim(word.headword);
  words_.push_back(std::move(word));
  ++changes_;
  return true;
}

bool StudyList::Remove(std::size_t row) {
  if (row >= words_.size()) return false;
  words_.erase(words_.begin() + static_cast<std::ptrdiff_t>(row));
  ++changes_;
  return true;
}

}  // namespace lexra
