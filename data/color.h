// Colours as the whole program keeps them.
#pragma once

#include <cstdint>

namespace lexra {

// A 24-bit RGB colour in the platform layout: red in bits 0-7, green in
// bits 8-15, blue in bits 16-23, bits 24-31 zero.
using Color = std::uint32_t;

constexpr Color MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) noexcept {
  return static_cast<Color>(red) | (static_cast<Color>(green) << 8) |
         (static_cast<Color>(blue) << 16);
}
// A colour written as six hex digits red, green, blue: 0x6C8CBD is red 6C.
constexpr Color ColorFromRgbHex(std::uint32_t rrggbb) noexcept {
  return MakeColor(static_cast<std::uint8_t>(rrggbb >> 16), static_cast<std::uint8_t>(rrggbb >> 8),
                   static_cast<std::uint8_t>(rrggbb));
}
constexpr std::uint8_t RedOf(Color c) noexcept { return static_cast<std::uint8_t>(c); }
constexpr std::uint8_t GreenOf(Color c) noexcept { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t BlueOf(Color c) noexcept { return static_cast<std::uint8_t>(c >> 16); }
constexpr std::uint32_t RgbHexOf(Color c) noexcept {
  return (static_cast<std::uint32_t>(RedOf(c)) << 16) | (static_cast<std::uint32_t>(GreenOf(c)) << 8) |
         BlueOf(c);
}

constexpr Color kWhite = MakeColor(255, 255, 255);

}  // namespace lexra
