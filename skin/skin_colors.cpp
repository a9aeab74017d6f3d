#include "skin/skin_colors.h"

#include <algorithm>

#include "skin/blend_color.h"
#include "skin/skin_strips.h"
#include "skin/skin_table.h"

namespace lexra {

namespace {

SkinColors DeriveFromSamples(Color edge, Color frame, Color skin) noexcept {
  SkinColors c{};
  c.EdgeColor = edge;
  c.FrameColor = frame;
  c.SkinColor = skin;
  // Each colour is taken after the ones before it, as the controls are
  // recoloured one after another.
  c.ToolPanelBottom = c.SkinColor;
  c.WindowBackground = BlendColor(kWhite, c.SkinColor, 0.2f);
  c.ToolPanelTop = c.WindowBackground;
  c.LanguagePanelTop = c.ToolPanelTop;
  c.LanguagePanelBottom = c.ToolPanelBottom;
  c.WordListBackground = BlendColor(kWhite, c.SkinColor, 0.1f);
  c.TranslationViewBackground = c.WordListBackground;
  c.RelatedListBackground = BlendColor(kWhite, c.SkinColor, 0.2f);
  c.RelatedViewBackground = c.RelatedListBackground;
  c.PhraseRowColor = BlendColor(kWhite, c.SkinColor, 0.3f);
  c.PhraseListBackground = BlendColor(kWhite, c.SkinColor, 0.3f);
  c.StatusLabelText = kWhite;
  c.StatusLabelBackground = c.SkinColor;
  c.EditPanelBackground = BlendColor(kWhite, c.SkinColor, 0.8f);
  c.WordsPanelBackground = c.EditPanelBackground;
  c.RelatedPanelBackground = BlendColor(kWhite, c.SkinColor, 0.95f);
  c.PhrasePanelBackground = c.SkinColor;
  c.ClipboardButtonFace = BlendColor(kWhite, c.SkinColor, 0.7f);
  c.ContainButtonFace = c.ClipboardButtonFace;
  c.PhraseButtonFace = c.ClipboardButtonFace;
  return c;
}

std::uint8_t GradientChannel(int top, int bottom, int row, int height) noexcept {
  // int division truncates toward zero, as the panels paint.
  const long long value = top + static_cast<long long>(row) * (bottom - top) / height;
  return static_cast<std::uint8_t>(std::clamp<long long>(value, 0, 255));
}

}  // namespace

std::optional<SkinColors> DeriveSkinColorsFromStrip(std::span<const std::uint8_t> strip) noexcept {
  // The samples are read in the order edge, frame, skin.
  const std::optional<Color> edge = StripPixel(strip, kEdgeColorRow);
  const std::optional<Color> frame = StripPixel(strip, kFrameColorRow);
  const std::optional<Color> skin = StripPixel(strip, kSkinColorRow);
  if (!edge || !frame || !skin) return std::nullopt;
  return DeriveFromSamples(*edge, *frame, *skin);
}

SkinColors DeriveSkinColors(int index) noexcept {
  // The compiled-in strips are well formed (the tests read every one), so
  // the fallback to the table's own samples is never taken in practice.
  if (std::optional<SkinColors> colors = DeriveSkinColorsFromStrip(SkinStripBitmap(index))) return *colors;
  const SkinTableRow& row = SkinTableRowFor(index);
  return DeriveFromSamples(row.EdgeColor, row.FrameColor, row.SkinColor);
}

Color GradientRow(Color top, Color bottom, int row, int height) noexcept {
  if (height <= 0) return MakeColor(RedOf(top), GreenOf(top), BlueOf(top));
  return MakeColor(GradientChannel(RedOf(top), RedOf(bottom), row, height),
                   GradientChannel(GreenOf(top), GreenOf(bottom), row, height),
                   GradientChannel(BlueOf(top), BlueOf(bottom), row, height));
}

}  // namespace lexra
