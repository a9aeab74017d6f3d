// Guessing the base form of an inflected English word.
#pragma once

#include <functional>
#include <string_view>

#include "lookup/lookup_views.h"

namespace lexra {

class EnglishLexicon;

// A search the fallback runs for each candidate: shows its results and
// tells whether an exact match was found. In the program this is
// WordLookup::SearchWord.
using WordSearch = std::function<bool(std::string_view word)>;

// Strips or replaces the ending of `word` (the prepared, lower-case word
// whose search found nothing) by the ten fixed rules, in order, and runs
// `search` on each candidate until one is found; the first find ends it and
// leaves that search's results and status line alone. When no candidate is
// found, `status` is set to " not found". Returns whether a candidate was
// found.
//
// With `lexicon` (WordNet's lemmas), each rule first tries its candidates
// of the part of speech it makes words of (a verb for "-ing" and "-ed"),
// then the others it accepts, and skips the rest: "-er" and "-ment" accept
// no noun ("inner" is no form of "inn"), and a candidate WordNet lacks
// counts only when it has at least four letters, since WordNet lacks the
// grammar words ("things" is no form of "the") but also some newer content
// words ("emailing"). So "doing" finds "do" before "doe", "adding" "add"
// before "ad". Without a lexicon every candidate is searched, in order.
bool InflectionFallback(std::string_view word, const WordSearch& search, StatusLine& status,
                        const EnglishLexicon* lexicon = nullptr);

}  // namespace lexra
