// Finding the phrases in which a text occurs as a whole word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "data/dictionary_set.h"
#include "lookup/found_language.h"
#include "lookup/lookup_views.h"

namespace lexra {

// The phrase search's whole-word rule (the formatting of meanings has its
// own, FindFormattingWholeWord in lookup/formatting_whole_word.h).
// The 1-based position of the first occurrence of `find` in `text` that
// starts and ends at word boundaries (the characters just outside it are
// not IsWordChar, or are the ends of the text), case-sensitive; 0 when there
// is none. An empty `text` gives 0; an empty `find` in a non-empty text
// gives 1. A find with spaces in it is matched as one piece.
std::size_t WholeWordPos(std::string_view find, std::string_view text) noexcept;

// Fills `phraseList` with two rows per phrase in which `text` occurs as a
// whole word: the phrase in the searched language, then its translation.
// The direction is Indonesian when `foundLanguage` is Indonesian or
// `idEnSelected`, English otherwise. The user's phrase file
// ("Lexra_phrase.dat" in `userDir`, read afresh) comes first, then the
// first Count() entries of `phraseSet`, each in stored order. Returns
// whether a phrase was added.
bool PhraseSearch(std::string_view text, FoundLanguage foundLanguage, bool idEnSelected,
                  const DictionarySet& phraseSet, const std::filesystem::path& userDir, ListView& phraseList);

}  // namespace lexra
