/*
 * Checks the mapping between a stored language byte and the lookup direction. The bytes 1, 2 and 3
 * pick Automatic, EnId and IdEn, any other byte falls back to Automatic, and each direction maps
 * back to the byte that picks it.
 */
#include "lookup/lookup_direction.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace lexra {
namespace {

TEST(DirectionFromLanguage, EachLanguageValue_GivesItsRadioButton) {
  struct Case {
    std::uint8_t language;
    LookupDirection direction;
  } const cases[] = {
      {1, LookupDirection::Automatic}, {2, LookupDirection::EnId},      {3, LookupDirection::IdEn},
      {0, LookupDirection::Automatic}, {4, LookupDirection::Automatic}, {255, LookupDirection::Automatic},
  };
  // Printed through int so that a failure shows the number rather than a raw character.
  for (const Case& c : cases) EXPECT_EQ(DirectionFromLanguage(c.language), c.direction) << int(c.language);
}

TEST(LanguageFromDirection, EachDirection_RoundTripsThroughLanguage) {
  for (LookupDirection d : {LookupDirection::Automatic, LookupDirection::EnId, LookupDirection::IdEn}) {
    EXPECT_EQ(DirectionFromLanguage(LanguageFromDirection(d)), d);
  }
  EXPECT_EQ(LanguageFromDirection(LookupDirection::Automatic), 1);
  EXPECT_EQ(LanguageFromDirection(LookupDirection::EnId), 2);
  EXPECT_EQ(LanguageFromDirection(LookupDirection::IdEn), 3);
}

}  // namespace
}  // namespace lexra
