// Formatting of a meaning shown in a rich-text view.
#pragma once

#include <cstdint>
#include <string_view>

#include "lookup/found_language.h"
#include "lookup/rich_text_view.h"

namespace lexra {

// Formats the text just placed in `view` (by convention the headword, one
// space and the meaning) without changing it. Clears bold on the whole text;
// when `foundLanguage` is English (an English headword, so an Indonesian meaning)
// marks every whole-word occurrence of the word-class labels ("kb", "kkt",
// ... "ksamb") bold in their colours, then the inflected forms of the
// headword and the fixed notes ("j. -ries", ... "-kseru") bold; finally marks
// every whole-word occurrence of `headword` bold, whatever the language.
// An inferred meaning (lookup/inferred_meaning.h) is shown in grey in
// either language; other meanings never are.
// Marks applied later win where they overlap, and bold-only marks keep the
// colours of a label under them. An empty headword has no inflected forms
// and no occurrences: only the labels and the fixed notes are marked.
void FormatTranslation(RichTextView& view, std::string_view headword, FoundLanguage foundLanguage);

}  // namespace lexra
