// The study list: headwords the user keeps to learn, with their direction
// and translation, in the order they were added. Never trimmed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/found_language.h"

namespace lexra {

struct StudyWord {
  std::string headword;                             // Windows-1252
  FoundLanguage language = FoundLanguage::English;  // English: en-id, Indonesian: id-en
  std::string translation;                          // the meaning as the dictionary gives it
  std::int64_t time = 0;                            // when it was added, seconds since 1970-01-01 UTC
  bool operator==(const StudyWord&) const = default;
};

// "en-id" for an English headword, "id-en" for an Indonesian one.
std::string_view StudyDirectionName(FoundLanguage language) noexcept;
std::optional<FoundLanguage> StudyLanguageOfName(std::string_view name) noexcept;

class StudyList {
 public:
  StudyList() = default;
  explicit StudyList(std::vector<StudyWord> words) : words_(std::move(words)) {}

  // The word's row: the same headword (A-Z folded) in the same language.
  std::optional<std::size_t> Find(std::string_view headword, FoundLanguage language) const noexcept;
  bool Contains(std::string_view headword, FoundLanguage language) const noexcept {
    return Find(headword, language).has_value();
  }
  // Adds the word at the end, or removes it when it is there already.
  // Returns true when it was added. A blank headword is neither.
  bool Toggle(StudyWord word);
  // Removes row `row`; false when out of range.
  bool Remove(std::size_t row);

  const std::vector<StudyWord>& Words() const noexcept { return words_; }
  std::size_t Size() const noexcept { return words_.size(); }
  std::uint64_t Changes() const noexcept { return changes_; }

 private:
  std::vector<StudyWord> words_;
  std::uint64_t changes_ = 0;
};

}  // namespace lexra
