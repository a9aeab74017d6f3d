// The skin strips: one bitmap per skin, 1 pixel wide and 29 tall, compiled
// into the program and found by name.
//
// Each strip is kept as a device-independent bitmap without file header:
// a 40-byte BITMAPINFOHEADER (24 bits per pixel, no compression, no colour
// table), then 29 rows stored bottom-up, each row blue, green, red and one
// zero padding byte: 40 + 29 * 4 = 156 bytes. Row numbers in this module
// count from the top, as the painting code sees the strip.
//
// Image loaders that want a whole .bmp file (Qt's QImage::loadFromData)
// get one from StripBmpFile: the same bitmap behind a 14-byte
// BITMAPFILEHEADER, 170 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "data/color.h"

namespace lexra {

inline constexpr int kStripWidth = 1;
inline constexpr int kStripHeight = 29;
inline constexpr std::size_t kBitmapInfoHeaderSize = 40;
inline constexpr std::size_t kBitmapFileHeaderSize = 14;
inline constexpr std::size_t kStripBitmapSize = kBitmapInfoHeaderSize + kStripHeight * 4;   // 156
inline constexpr std::size_t kStripBmpFileSize = kBitmapFileHeaderSize + kStripBitmapSize;  // 170

// The strip rows that become the skin's sample colours.
inline constexpr int kEdgeColorRow = 0;
inline constexpr int kSkinColorRow = 6;
inline constexpr int kFrameColorRow = 27;

// The 156 bitmap bytes of the strip called `name`, compared ignoring the
// case of A-Z ("aquablue_t" finds "AquaBlue_T"); an empty span when no
// strip has that name. The bytes live for the whole run.
std::span<const std::uint8_t> FindStripResource(std::string_view name) noexcept;

// The strip of skin `index` by the skin table's strip name, "zBlueX" for an
// index outside 0-19. Never empty.
std::span<const std::uint8_t> SkinStripBitmap(int index) noexcept;

// The strip of skin `index` (with the same fallback) as a complete .bmp
// file: 14-byte file header with pixel offset 54, then the 156 bitmap bytes.
std::array<std::uint8_t, kStripBmpFileSize> StripBmpFile(int index) noexcept;

// The colour of pixel (0, row), row 0 being the top row, of an uncompressed
// 24-bit bitmap given either as bitmap bytes (info header first) or as a
// .bmp file ("BM" first). Honours bottom-up (positive height) and top-down
// (negative height) row order and 4-byte row padding. nullopt when the bytes
// are not such a bitmap, are cut short, or the row lies outside it.
std::optional<Color> StripPixel(std::span<const std::uint8_t> bitmap, int row) noexcept;

}  // namespace lexra
