// The twenty skins the windows can be drawn in.
#pragma once

#include <array>
#include <string_view>

#include "data/color.h"

namespace lexra {

inline constexpr int kSkinCount = 20;
// The skin used for any index outside the table: "zBlueX".
inline constexpr int kFallbackSkinIndex = 14;

// One skin: the name the options window lists, the name of its strip bitmap
// and the three strip pixels the program samples (rows 0, 6 and 27).
struct SkinTableRow {
  std::string_view ShownName;
  std::string_view StripName;
  Color EdgeColor;   // strip row 0
  Color SkinColor;   // strip row 6
  Color FrameColor;  // strip row 27
};

// Indexed by the `Skin` setting, in the order of the options window's list.
extern const std::array<SkinTableRow, kSkinCount> SkinTable;

// `index` itself when it lies in 0-19, otherwise kFallbackSkinIndex. Takes a
// signed int so that -1 and out-of-range 8-bit settings (20, 255) fall back.
constexpr int ResolveSkinIndex(int index) noexcept {
  return index >= 0 && index < kSkinCount ? index : kFallbackSkinIndex;
}

// The table row for `index`, with the fallback of ResolveSkinIndex.
const SkinTableRow& SkinTableRowFor(int index) noexcept;

}  // namespace lexra
