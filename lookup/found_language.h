// The language of the last exact match of a word lookup.
#pragma once

#include <cstdint>

namespace lexra {

// English when the word was found among English headwords (the English user
// file or EnglishSet), Indonesian when among Indonesian ones. The values are
// those shown to users of the command-line tool (0 and 1) and must stay.
// It decides how a meaning is formatted and which side of the phrases the
// phrase search looks in.
enum class FoundLanguage : std::uint8_t { English = 0, Indonesian = 1 };

}  // namespace lexra
