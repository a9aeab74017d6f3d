// Meanings the packer inferred through pivot languages rather than took
// from a dictionary. Such a meaning starts with "~ " and ends with its
// evidence in brackets:
//   "~ takut, khawatir [inferred via fi pelko, pl strach; 2 languages agree]"
// No meaning of the source dictionary starts with "~ ", so the mark needs
// no separate field in the packed files.
#pragma once

#include <cstddef>
#include <string_view>

namespace lexra {

inline constexpr std::string_view kInferredPrefix = "~ ";
inline constexpr std::string_view kInferredEvidenceOpen = "[inferred via ";

// Whether a meaning is an inferred one: it starts with "~ " and holds the
// evidence bracket.
bool IsInferredMeaning(std::string_view meaning) noexcept;

// Where the inferred part starts in a view's text, which by convention is
// the headword, one space and the meaning; npos when the meaning is not
// an inferred one.
std::size_t InferredPartStart(std::string_view viewText, std::string_view headword) noexcept;

}  // namespace lexra
