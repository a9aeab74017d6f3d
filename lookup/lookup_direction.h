// The direction of a lookup and its stored form, the "Language" setting.
#pragma once

#include <cstdint>

namespace lexra {

// Which of the three direction radio buttons is selected: AutomaticRadio
// (English first, then Indonesian), EnIdRadio or IdEnRadio.
enum class LookupDirection { Automatic, EnId, IdEn };

// The direction a "Language" value stands for: 2 English to Indonesian, 3
// Indonesian to English, 1 and every other value Automatic.
constexpr LookupDirection DirectionFromLanguage(std::uint8_t language) noexcept {
  switch (language) {
    case 2:
      return LookupDirection::EnId;
    case 3:
      return LookupDirection::IdEn;
    default:
      return LookupDirection::Automatic;
  }
}

// The "Language" value written when a direction's radio button is checked:
// 1 Automatic, 2 English to Indonesian, 3 Indonesian to English.
constexpr std::uint8_t LanguageFromDirection(LookupDirection direction) noexcept {
  switch (direction) {
    case LookupDirection::EnId:
      return 2;
    case LookupDirection::IdEn:
      return 3;
    case LookupDirection::Automatic:
      break;
  }
  return 1;
}

}  // namespace lexra
