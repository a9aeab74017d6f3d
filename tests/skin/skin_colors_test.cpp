/*
 * Checks how skin colour sets are built: DeriveSkinColors from a skin index,
 * DeriveSkinColorsFromStrip from a strip bitmap's sampled rows, and GradientRow blending two
 * colours over a height. Expected colours are written as 0xRRGGBB, and equalities between derived
 * fields compare Color values directly.
 */
#include "skin/skin_colors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "skin/skin_strips.h"
#include "skin/skin_table.h"

namespace lexra {
namespace {

// Compares colours as 0xRRGGBB integers so that a failure prints readable hex values.
#define EXPECT_RGB(color, rrggbb) EXPECT_EQ(RgbHexOf(color), std::uint32_t{rrggbb}) << std::hex

// Indexes past the table and negative ones fall back to row 14, zBlueX. WindowBackground is
// compared with index 14's own result instead of a literal.
TEST(DeriveSkinColors, OutOfRangeIndexLoadsZBlueX) {
  for (int index : {20, 255, -1}) {
    SCOPED_TRACE(index);
    const SkinColors c = DeriveSkinColors(index);
    EXPECT_RGB(c.EdgeColor, 0x274194);
    EXPECT_RGB(c.SkinColor, 0x659DD8);
    EXPECT_RGB(c.FrameColor, 0x3885FC);
    EXPECT_RGB(c.WindowBackground, RgbHexOf(DeriveSkinColors(14).WindowBackground));
  }
}

TEST(DeriveSkinColors, BlueAquaColours) {
  const SkinColors c = DeriveSkinColors(0);
  EXPECT_RGB(c.EdgeColor, 0x6C8CBD);
  EXPECT_RGB(c.SkinColor, 0xA4C2EB);
  EXPECT_RGB(c.FrameColor, 0x72B2F5);
  EXPECT_RGB(c.WindowBackground, 0xEDF3FB);
  EXPECT_RGB(c.WordListBackground, 0xF6F9FD);
  EXPECT_RGB(c.RelatedListBackground, 0xEDF3FB);
  EXPECT_RGB(c.PhraseRowColor, 0xE4EDF9);
  EXPECT_RGB(c.ClipboardButtonFace, 0xBFD4F1);
  EXPECT_RGB(c.EditPanelBackground, 0xB6CEEF);
  EXPECT_RGB(c.RelatedPanelBackground, 0xA9C5EC);
}

TEST(DeriveSkinColors, WeightsLandBesideDecimalHalves) {
  const struct {
    int index;
    std::uint32_t skin, weight_01, weight_07;
  } cases[] = {
      {1, 0x5F70B4, 0xEFF1F7, 0x8F9BCB},
      {10, 0x0058E6, 0xE5EEFC, 0x4D8AEE},
      {18, 0x768478, 0xF1F3F1, 0x9FA9A1},
  };
  // These three skins have unlike SkinColor values, so the derived fields are checked against
  // several base colours.
  for (const auto& t : cases) {
    SCOPED_TRACE(t.index);
    const SkinColors c = DeriveSkinColors(t.index);
    EXPECT_RGB(c.SkinColor, t.skin);
    EXPECT_RGB(c.WordListBackground, t.weight_01);
    EXPECT_RGB(c.ClipboardButtonFace, t.weight_07);
  }
  // Skin 10's SkinColor is 0x0058E6. The strip test sets that same colour and expects this same
  // PhraseRowColor.
  EXPECT_RGB(DeriveSkinColors(10).PhraseRowColor, 0xB2CDF7);
}

// The colours that ApplySkin copies from another control, for every skin.
TEST(DeriveSkinColors, CopiedColoursFollowTheirSources) {
  // EdgeColor, FrameColor and SkinColor must equal the table row. Every other field here must
  // equal another derived field or kWhite, for all kSkinCount skins.
  for (int index = 0; index < kSkinCount; ++index) {
    SCOPED_TRACE(index);
    const SkinColors c = DeriveSkinColors(index);
    const SkinTableRow& row = SkinTable[static_cast<std::size_t>(index)];
    EXPECT_EQ(c.EdgeColor, row.EdgeColor);
    EXPECT_EQ(c.FrameColor, row.FrameColor);
    EXPECT_EQ(c.SkinColor, row.SkinColor);
    EXPECT_EQ(c.ToolPanelBottom, c.SkinColor);
    EXPECT_EQ(c.ToolPanelTop, c.WindowBackground);
    EXPECT_EQ(c.LanguagePanelTop, c.ToolPanelTop);
    EXPECT_EQ(c.LanguagePanelBottom, c.ToolPanelBottom);
    EXPECT_EQ(c.TranslationViewBackground, c.WordListBackground);
    EXPECT_EQ(c.RelatedListBackground, c.WindowBackground);
    EXPECT_EQ(c.RelatedViewBackground, c.RelatedListBackground);
    EXPECT_EQ(c.PhraseListBackground, c.PhraseRowColor);
    EXPECT_EQ(c.StatusLabelText, kWhite);
    EXPECT_EQ(c.StatusLabelBackground, c.SkinColor);
    EXPECT_EQ(c.WordsPanelBackground, c.EditPanelBackground);
    EXPECT_EQ(c.PhrasePanelBackground, c.SkinColor);
    EXPECT_EQ(c.ContainButtonFace, c.ClipboardButtonFace);
    EXPECT_EQ(c.PhraseButtonFace, c.ClipboardButtonFace);
  }
}

// The samples come from the strip's pixels, not from the table.
TEST(DeriveSkinColorsFromStrip, SamplesRowsZeroTwentySevenAndSix) {
  // A writable copy of skin 0's strip, so that single rows can be replaced.
  std::vector<std::uint8_t> strip(SkinStripBitmap(0).begin(), SkinStripBitmap(0).end());
  auto set_row = [&](int row, Color c) {
    // After the 40 header bytes each row takes 4 bytes, stored bottom-up as blue, green, red. Row
    // 0 of a 29-row strip lands at 40 + 28 * 4 = 152.
    const std::size_t at = 40 + static_cast<std::size_t>(kStripHeight - 1 - row) * 4;
    strip[at] = BlueOf(c);
    strip[at + 1] = GreenOf(c);
    strip[at + 2] = RedOf(c);
  };
  // Three distinct colours, so a mix-up among rows 0, 6 and 27 fails.
  set_row(0, ColorFromRgbHex(0x010101));
  set_row(6, ColorFromRgbHex(0x0058E6));
  set_row(27, ColorFromRgbHex(0x030303));
  const std::optional<SkinColors> c = DeriveSkinColorsFromStrip(strip);
  ASSERT_TRUE(c.has_value());
  EXPECT_RGB(c->EdgeColor, 0x010101);
  EXPECT_RGB(c->FrameColor, 0x030303);
  EXPECT_RGB(c->SkinColor, 0x0058E6);
  EXPECT_RGB(c->PhraseRowColor, 0xB2CDF7);

  // Empty input gives no colours, and so does a strip cut to 100 of its 156 bytes.
  EXPECT_EQ(DeriveSkinColorsFromStrip({}), std::nullopt);
  EXPECT_EQ(DeriveSkinColorsFromStrip(std::span(strip).first(100)), std::nullopt);
}

TEST(GradientRow, RowZeroIsTopAndLastRowWithinOneStepOfBottom) {
  const struct {
    std::uint32_t top, bottom;
    int height;
  } cases[] = {
      {0xEDF3FB, 0xA4C2EB, 29},  {0xA4C2EB, 0xEDF3FB, 29}, {0xFFFFFF, 0x000000, 7},
      {0x000000, 0xFFFFFF, 300}, {0x123456, 0x123456, 10}, {0x00FF00, 0xFF00FF, 1},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << t.top << " to " << t.bottom << std::dec << " over "
                                    << t.height);
    const Color top = ColorFromRgbHex(t.top);
    const Color bottom = ColorFromRgbHex(t.bottom);
    // Row 0 must equal top exactly. The last row need only come within one rounded-up step of
    // bottom, since each step is truncated.
    EXPECT_EQ(GradientRow(top, bottom, 0, t.height), top);
    const Color last = GradientRow(top, bottom, t.height - 1, t.height);
    for (int shift : {0, 8, 16}) {
      const int from = static_cast<int>((top >> shift) & 0xFF);
      const int to = static_cast<int>((bottom >> shift) & 0xFF);
      const int got = static_cast<int>((last >> shift) & 0xFF);
      // For 0xED to 0xA4 over 29 rows: (73 + 28) / 29 = 3. Equal colours give a step of 0, so then
      // the last row must equal bottom exactly.
      const int step = (std::abs(to - from) + t.height - 1) / t.height;  // one step, rounded up
      EXPECT_LE(std::abs(to - got), step) << "channel at bit " << shift;
    }
  }
}

// In the last case, red is 255 + 28 * (0 - 255) / 29 = 255 - 246 = 9, green is 28 * 255 / 29 = 246
// = 0xF6, and blue stays 0x80.
TEST(GradientRow, DivisionTruncatesTowardZero) {
  // 255 + 1 * (0 - 255) / 29: -8.79 truncates to -8, not down to -9.
  EXPECT_RGB(GradientRow(ColorFromRgbHex(0xFFFFFF), ColorFromRgbHex(0x000000), 1, 29), 0xF7F7F7);
  // 0 + 1 * 255 / 29: 8.79 truncates to 8.
  EXPECT_RGB(GradientRow(ColorFromRgbHex(0x000000), ColorFromRgbHex(0xFFFFFF), 1, 29), 0x080808);
  // Mixed directions per channel: red falls, green rises, blue stays.
  EXPECT_RGB(GradientRow(ColorFromRgbHex(0xFF0080), ColorFromRgbHex(0x00FF80), 28, 29), 0x09F680);
}

// A height of zero or below gives top, whatever row is asked for.
TEST(GradientRow, DegenerateHeightGivesTop) {
  EXPECT_RGB(GradientRow(ColorFromRgbHex(0x123456), ColorFromRgbHex(0xFFFFFF), 0, 0), 0x123456);
  EXPECT_RGB(GradientRow(ColorFromRgbHex(0x123456), ColorFromRgbHex(0xFFFFFF), 3, -5), 0x123456);
}

}  // namespace
}  // namespace lexra
