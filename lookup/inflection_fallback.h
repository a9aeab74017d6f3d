// Guessing the base form of an inflected English word.
#pragma once

#include <functional>
#include <string_view>

#include "lookup/lookup_views.h"

namespace lexra {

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
bool InflectionFallback(std::string_view word, const WordSearch& search, StatusLine& status);

}  // namespace lexra
