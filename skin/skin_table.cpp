/*
 * Holds the twenty skins in the order of the `Skin` setting, each with its strip name and three
 * colours typed out from that strip's rows 0, 6 and 27. It looks a row up by index after passing
 * the index through ResolveSkinIndex.
 */
#include "skin/skin_table.h"

namespace lexra {
namespace {

// Short wrapper over ColorFromRgbHex, so each row reads in the same RRGGBB notation as the strip
// lists and can be compared with its strip by eye.
constexpr Color Rgb(std::uint32_t rrggbb) { return ColorFromRgbHex(rrggbb); }

}  // namespace

// The colour columns repeat strip pixels on purpose: they are kept by hand
// apart from the strip bitmaps so a test can catch a mistyped strip.
const std::array<SkinTableRow, kSkinCount> SkinTable = {{
    // shown name, strip, row 0 (edge), row 6 (skin), row 27 (frame)
    {"Blue Aqua", "AquaBlue_T", Rgb(0x6C8CBD), Rgb(0xA4C2EB), Rgb(0x72B2F5)},
    {"Corona", "CoronaH_T", Rgb(0x99BFF3), Rgb(0x5F70B4), Rgb(0x5366AB)},
    {"Light Corona", "Eb5AquaBlue_T", Rgb(0x0036D0), Rgb(0x8069EE), Rgb(0xA489FA)},
    {"Gray Aqua", "Eb5AquaGray_T", Rgb(0x666666), Rgb(0xC9C9C9), Rgb(0xB9B9B9)},
    {"Red Aqua", "Eb5AquaRed_T", Rgb(0xA32929), Rgb(0xEAA9A9), Rgb(0xE38F8F)},
    {"Light Purple", "Eb1Pink", Rgb(0xC665CD), Rgb(0xC768CE), Rgb(0xE0ACE4)},
    {"Gold Aqua", "zYellowX", Rgb(0x989823), Rgb(0xDBDB61), Rgb(0xDADA5B)},
    {"Green Aqua", "Eb4aquaGreen", Rgb(0x005800), Rgb(0x4CC04C), Rgb(0x77D277)},
    {"Sky Blue Aqua", "Eb4aquaNavy", Rgb(0x4D69C5), Rgb(0xC0CAEA), Rgb(0xCED6EF)},
    {"Red Aqua II", "Eb4aquaRed", Rgb(0xCC4646), Rgb(0xEDBEBE), Rgb(0xF1CCCC)},
    {"Blue Xp", "WinXp_T", Rgb(0x0058EE), Rgb(0x0058E6), Rgb(0x004DE3)},
    {"Olive Green Xp", "WinXpOlive_T", Rgb(0x8BA169), Rgb(0xAAB883), Rgb(0xA7B680)},
    {"Silver Xp", "WinXpSilver_T", Rgb(0x66667E), Rgb(0xA4A3BE), Rgb(0xBCBDCD)},
    {"Purple Aqua", "AquaPink", Rgb(0xC34EDB), Rgb(0xDFA2EC), Rgb(0xBC3DD7)},
    {"Deep Blue Aqua", "zBlueX", Rgb(0x274194), Rgb(0x659DD8), Rgb(0x3885FC)},
    {"Gray Aqua II", "zGrayX", Rgb(0x5D5D5D), Rgb(0x9E9E9E), Rgb(0x9A9A9A)},
    {"Vista Black Green", "zBlackGreenX", Rgb(0x2C4C4D), Rgb(0x567971), Rgb(0x468178)},
    {"Vista Black", "WinVista1", Rgb(0x494F58), Rgb(0x393D4D), Rgb(0x191A27)},
    {"Vista Light Green", "WinVista2", Rgb(0x51566A), Rgb(0x768478), Rgb(0x4FB629)},
    {"Vista Black 2", "WinVista3", Rgb(0x50576A), Rgb(0x656B7D), Rgb(0x181926)},
}};

// ResolveSkinIndex yields only 0-19, so the conversion to size_t never sees a negative value; -1,
// 20 and 255 all return row 14, "Deep Blue Aqua" with strip "zBlueX".
const SkinTableRow& SkinTableRowFor(int index) noexcept {
  return SkinTable[static_cast<std::size_t>(ResolveSkinIndex(index))];
}

}  // namespace lexra
