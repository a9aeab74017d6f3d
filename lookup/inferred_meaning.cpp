/*
 * Recognises inferred meanings by their "~ " prefix and evidence bracket, and finds where such a
 * meaning starts in a view's text after the headword and one space.
 */
#include "lookup/inferred_meaning.h"

namespace lexra {

bool IsInferredMeaning(std::string_view meaning) noexcept {
  return meaning.starts_with(kInferredPrefix) &&
         meaning.find(kInferredEvidenceOpen, kInferredPrefix.size()) != std::string_view::npos;
}

std::size_t InferredPartStart(std::string_view viewText, std::string_view headword) noexcept {
  if (viewText.size() <= headword.size() || !viewText.starts_with(headword) ||
      viewText[headword.size()] != ' ') {
    return std::string_view::npos;
  }
  // With headword "cat" and text "cat ~ ...", start is 4, where the "~" stands.
  const std::size_t start = headword.size() + 1;
  return IsInferredMeaning(viewText.substr(start)) ? start : std::string_view::npos;
}

}  // namespace lexra
