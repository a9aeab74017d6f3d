/*
 * Checks the embedded skin strip bitmaps and the readers around them. FindStripResource looks a
 * strip up by name, SkinStripBitmap looks one up by skin index with a zBlueX fallback,
 * StripBmpFile puts a 14-byte file header in front, and StripPixel reads one row's colour from
 * either form. The helpers Le and MakeBitmap read and build little-endian header fields. They let
 * StripPixel be tried on widths, row orders and damaged headers that no embedded strip has.
 */
#include "skin/skin_strips.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "skin/skin_table.h"

namespace lexra {
namespace {

// Reads count bytes starting at at as a little-endian number, taking the highest byte first: 28 00
// 00 00 gives 40. The caller must keep at + count within b.
std::uint32_t Le(std::span<const std::uint8_t> b, std::size_t at, int count) {
  std::uint32_t v = 0;
  for (int i = count - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

// A 24-bit bitmap (info header only) of `width` columns whose column 0
// holds `top_down[row]` and whose other columns hold 0x010203; bottom-up
// unless `top_down_order`.
std::vector<std::uint8_t> MakeBitmap(int width, const std::vector<Color>& top_down, bool top_down_order) {
  const int height = static_cast<int>(top_down.size());
  // Each row is padded to a multiple of 4 bytes, so widths 1, 2, 3 and 5 give strides 4, 8, 12 and
  // 16.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  std::vector<std::uint8_t> b(40 + stride * top_down.size(), 0xEE);  // padding deliberately non-zero
  auto put = [&](std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put(0, 40, 4);
  put(4, static_cast<std::uint32_t>(width), 4);
  // A negative height marks rows stored top-down, and a positive one marks rows stored bottom-up.
  put(8, static_cast<std::uint32_t>(top_down_order ? -height : height), 4);
  put(12, 1, 2);
  put(14, 24, 2);
  // Compression, image size and colour-table fields are zero, which means uncompressed pixels with
  // no colour table.
  for (std::size_t at = 16; at < 40; ++at) b[at] = 0;
  for (int row = 0; row < height; ++row) {
    const std::size_t stored = top_down_order ? row : height - 1 - row;
    for (int x = 0; x < width; ++x) {
      // Only column 0 carries the test colours, so reading any other column would return 0x010203.
      const Color c = x == 0 ? top_down[static_cast<std::size_t>(row)] : ColorFromRgbHex(0x010203);
      const std::size_t at = 40 + stored * stride + static_cast<std::size_t>(x) * 3;
      b[at] = BlueOf(c);
      b[at + 1] = GreenOf(c);
      b[at + 2] = RedOf(c);
    }
  }
  return b;
}

TEST(SkinStrips, EveryStripIsA156ByteBottomUp24BitBitmap) {
  for (const SkinTableRow& row : SkinTable) {
    SCOPED_TRACE(std::string(row.StripName));
    const std::span<const std::uint8_t> b = FindStripResource(row.StripName);
    // 156 = 40 header bytes + 29 rows of 4 bytes; the rows make up the 116 in biSizeImage.
    ASSERT_EQ(b.size(), 156u);
    EXPECT_EQ(Le(b, 0, 4), 40u);    // biSize
    EXPECT_EQ(Le(b, 4, 4), 1u);     // biWidth
    EXPECT_EQ(Le(b, 8, 4), 29u);    // biHeight: positive, rows bottom-up
    EXPECT_EQ(Le(b, 12, 2), 1u);    // biPlanes
    EXPECT_EQ(Le(b, 14, 2), 24u);   // biBitCount
    EXPECT_EQ(Le(b, 16, 4), 0u);    // biCompression: BI_RGB
    EXPECT_EQ(Le(b, 20, 4), 116u);  // biSizeImage
    EXPECT_EQ(Le(b, 32, 4), 0u);    // biClrUsed: no colour table
    // The fourth byte of each row (43, 47, ... 155) is padding and must be zero.
    for (std::size_t pad = 43; pad < 156; pad += 4) EXPECT_EQ(b[pad], 0) << "padding byte " << pad;
  }
}

// The strips and the table's colour columns are kept apart, so a mistyped
// strip row 0, 6 or 27 shows here.
TEST(SkinStrips, SampledRowsMatchTheSkinTable) {
  for (int index = 0; index < kSkinCount; ++index) {
    const SkinTableRow& row = SkinTable[static_cast<std::size_t>(index)];
    SCOPED_TRACE(std::string(row.StripName));
    const std::span<const std::uint8_t> b = FindStripResource(row.StripName);
    EXPECT_EQ(StripPixel(b, kEdgeColorRow), row.EdgeColor);
    EXPECT_EQ(StripPixel(b, kSkinColorRow), row.SkinColor);
    EXPECT_EQ(StripPixel(b, kFrameColorRow), row.FrameColor);
    // SkinStripBitmap must return the very bytes that the name lookup finds, not a copy.
    EXPECT_EQ(SkinStripBitmap(index).data(), b.data());
  }
}

TEST(SkinStrips, RowsAreStoredBottomUpAsBlueGreenRedPad) {
  // Row 0 of this strip, 0x6C8CBD, is skin 0's EdgeColor. Rows 1, 10 and 28 check rows that no
  // table column covers.
  const std::span<const std::uint8_t> b = FindStripResource("AquaBlue_T");
  ASSERT_EQ(b.size(), 156u);
  // Row 28 (2C7DD2) is stored first, row 0 (6C8CBD) last.
  EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 40, b.begin() + 44),
            (std::vector<std::uint8_t>{0xD2, 0x7D, 0x2C, 0x00}));
  EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 152, b.end()),
            (std::vector<std::uint8_t>{0xBD, 0x8C, 0x6C, 0x00}));
  EXPECT_EQ(StripPixel(b, 1), ColorFromRgbHex(0xCDE0F7));
  EXPECT_EQ(StripPixel(b, 10), ColorFromRgbHex(0x5892DE));
  EXPECT_EQ(StripPixel(b, 28), ColorFromRgbHex(0x2C7DD2));
}

TEST(FindStripResource, IgnoresLetterCaseOnly) {
  const std::span<const std::uint8_t> exact = FindStripResource("AquaBlue_T");
  ASSERT_FALSE(exact.empty());
  for (const char* name : {"aquablue_t", "AQUABLUE_T", "aQuAbLuE_t"}) {
    EXPECT_EQ(FindStripResource(name).data(), exact.data()) << name;
  }
  EXPECT_EQ(FindStripResource("ZBLUEX").data(), FindStripResource("zBlueX").data());
  // Only letter case may differ: names with extra spaces, a changed separator, or fewer or more
  // letters all give an empty span.
  for (const char* name : {"", "AquaBlue", "AquaBlue_T ", " AquaBlue_T", "AquaBlue-T", "zBlue", "zBlueXX"}) {
    EXPECT_TRUE(FindStripResource(name).empty()) << '"' << name << '"';
  }
}

TEST(SkinStripBitmap, OutOfRangeIndexGivesZBlueX) {
  const auto* blue_x = FindStripResource("zBlueX").data();
  // -2147483647 - 1 is INT_MIN, written this way so that no literal overflows int.
  for (int index : {-1, 20, 255, 1000, -2147483647 - 1}) {
    EXPECT_EQ(SkinStripBitmap(index).data(), blue_x) << index;
  }
}

TEST(StripBmpFile, IsTheBitmapBehindAFileHeader) {
  for (int index : {0, 12, 19, 255}) {
    SCOPED_TRACE(index);
    const auto file = StripBmpFile(index);
    const std::span<const std::uint8_t> f(file);
    // 170 = 14-byte file header + 156-byte bitmap, and bfOffBits 54 = 14 + 40 points just past
    // both headers.
    ASSERT_EQ(f.size(), 170u);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    EXPECT_EQ(Le(f, 2, 4), 170u);  // bfSize
    EXPECT_EQ(Le(f, 6, 4), 0u);    // reserved
    EXPECT_EQ(Le(f, 10, 4), 54u);  // bfOffBits
    const std::span<const std::uint8_t> bitmap = SkinStripBitmap(index);
    EXPECT_TRUE(std::equal(bitmap.begin(), bitmap.end(), f.begin() + 14));
    // StripPixel gives the same rows from the file form, so it accepts bytes with or without a
    // file header.
    for (int row = 0; row < kStripHeight; ++row) EXPECT_EQ(StripPixel(f, row), StripPixel(bitmap, row));
  }
}

TEST(StripPixel, RejectsRowsOutsideAndMalformedBytes) {
  const std::span<const std::uint8_t> b = FindStripResource("WinXp_T");
  // Rows -1 and 29 lie outside the 29 rows, and empty or 39-byte input cannot hold the 40-byte
  // header.
  EXPECT_EQ(StripPixel(b, -1), std::nullopt);
  EXPECT_EQ(StripPixel(b, 29), std::nullopt);
  EXPECT_EQ(StripPixel({}, 0), std::nullopt);
  EXPECT_EQ(StripPixel(b.first(39), 28), std::nullopt);
  // Cut short, even by the last padding byte: no row is read, not even
  // the bottom one whose bytes are all there.
  EXPECT_EQ(StripPixel(b.first(155), 0), std::nullopt);
  EXPECT_EQ(StripPixel(b.first(155), 28), std::nullopt);
  EXPECT_EQ(StripPixel(b, 28), ColorFromRgbHex(0x0058EE));

  std::vector<std::uint8_t> copy(b.begin(), b.end());
  // Each copy changes one header field of an otherwise good strip, and row 0 must then read as
  // nothing.
  copy[14] = 8;  // 8 bits per pixel
  EXPECT_EQ(StripPixel(copy, 0), std::nullopt);
  copy = {b.begin(), b.end()};
  copy[16] = 1;  // RLE compressed
  EXPECT_EQ(StripPixel(copy, 0), std::nullopt);
  copy = {b.begin(), b.end()};
  copy[4] = 0;  // zero width
  EXPECT_EQ(StripPixel(copy, 0), std::nullopt);
  copy = {b.begin(), b.end()};
  copy[8] = 0;  // zero height
  EXPECT_EQ(StripPixel(copy, 0), std::nullopt);
  copy = {b.begin(), b.end()};
  copy[0] = 12;  // an old 12-byte core header
  EXPECT_EQ(StripPixel(copy, 0), std::nullopt);

  // A file header whose pixel offset points into the headers or past the end.
  auto file = StripBmpFile(0);
  // An offset of 20 lies inside the 14 + 40 header bytes, and 200 lies past the end of the
  // 170-byte file.
  file[10] = 20;
  EXPECT_EQ(StripPixel(file, 28), std::nullopt);
  file[10] = 200;
  EXPECT_EQ(StripPixel(file, 28), std::nullopt);
}

TEST(StripPixel, ReadsTopDownAndPaddedWiderBitmaps) {
  const std::vector<Color> rows = {ColorFromRgbHex(0x112233), ColorFromRgbHex(0x445566),
                                   ColorFromRgbHex(0x778899)};
  // Covers every width with its padded stride, in both row orders. Row 3 lies past the three rows.
  for (int width : {1, 2, 3, 5}) {
    for (bool top_down : {false, true}) {
      SCOPED_TRACE(testing::Message() << "width " << width << (top_down ? " top-down" : " bottom-up"));
      const std::vector<std::uint8_t> b = MakeBitmap(width, rows, top_down);
      for (int row = 0; row < 3; ++row) EXPECT_EQ(StripPixel(b, row), rows[static_cast<std::size_t>(row)]);
      EXPECT_EQ(StripPixel(b, 3), std::nullopt);
    }
  }
}

}  // namespace
}  // namespace lexra
