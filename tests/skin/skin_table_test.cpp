/*
 * Checks the skin table's row order by shown name, its fallback row, and how any int index maps to
 * a row.
 */
#include "skin/skin_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <string_view>

namespace lexra {
namespace {

TEST(SkinTable, ShownNamesInOptionsListOrder) {
  constexpr std::string_view kNames[] = {
      "Blue Aqua",         "Corona",       "Light Corona",      "Gray Aqua",
      "Red Aqua",          "Light Purple", "Gold Aqua",         "Green Aqua",
      "Sky Blue Aqua",     "Red Aqua II",  "Blue Xp",           "Olive Green Xp",
      "Silver Xp",         "Purple Aqua",  "Deep Blue Aqua",    "Gray Aqua II",
      "Vista Black Green", "Vista Black",  "Vista Light Green", "Vista Black 2"};
  // Asserted first so that the loop never reads past either array.
  ASSERT_EQ(std::size(kNames), SkinTable.size());
  for (std::size_t i = 0; i < SkinTable.size(); ++i) EXPECT_EQ(SkinTable[i].ShownName, kNames[i]) << i;
}

TEST(SkinTable, FallbackRowIsZBlueX) {
  EXPECT_EQ(SkinTable[kFallbackSkinIndex].StripName, "zBlueX");
  EXPECT_EQ(SkinTable[kFallbackSkinIndex].ShownName, "Deep Blue Aqua");
}

TEST(ResolveSkinIndex, KeepsTableIndexesAndFallsBackOtherwise) {
  const struct {
    int index;
    int expected;
  } cases[] = {{0, 0},    {1, 1},   {14, 14},      {19, 19},     {20, 14},
               {255, 14}, {-1, 14}, {INT_MIN, 14}, {INT_MAX, 14}};
  // Indexes 0 to 19 keep their own row. Anything else, including INT_MIN and INT_MAX, resolves to
  // 14.
  for (const auto& c : cases) {
    EXPECT_EQ(ResolveSkinIndex(c.index), c.expected) << c.index;
    // SkinTableRowFor must return a reference into SkinTable itself, at the same row that
    // ResolveSkinIndex picks.
    EXPECT_EQ(&SkinTableRowFor(c.index), &SkinTable[static_cast<std::size_t>(c.expected)]) << c.index;
  }
}

}  // namespace
}  // namespace lexra
