// Every colour a skin gives the main window, and the gradient-panel rule.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "data/color.h"

namespace lexra {

// The colours ApplySkin puts on the main window's controls, plus the three
// strip samples. The windows only copy these; none of them blends again.
struct SkinColors {
  Color EdgeColor;       // strip row 0: outlines of title strips and frames
  Color FrameColor;      // strip row 27: middle line of the frames
  Color SkinColor;       // strip row 6: the colour everything else derives from
  Color PhraseRowColor;  // even (phrase) rows of PhraseList
  Color ToolPanelTop;
  Color ToolPanelBottom;
  Color LanguagePanelTop;
  Color LanguagePanelBottom;
  Color WindowBackground;  // the main window's own background
  Color WordListBackground;
  Color TranslationViewBackground;
  Color RelatedListBackground;
  Color RelatedViewBackground;
  Color PhraseListBackground;
  Color StatusLabelText;
  Color StatusLabelBackground;
  Color EditPanelBackground;
  Color WordsPanelBackground;
  Color RelatedPanelBackground;
  Color PhrasePanelBackground;
  Color ClipboardButtonFace;
  Color ContainButtonFace;
  Color PhraseButtonFace;
};

// Derives every skin colour from strip bitmap bytes (as FindStripResource
// gives them): EdgeColor, FrameColor and SkinColor are read from rows 0, 27
// and 6, the rest blended from white toward SkinColor in ApplySkin's order.
// nullopt when the bytes hold no 24-bit bitmap with those rows.
std::optional<SkinColors> DeriveSkinColorsFromStrip(std::span<const std::uint8_t> strip) noexcept;

// The same for skin `index` from its compiled-in strip; an index outside
// 0-19 gives the colours of "zBlueX". Never fails.
SkinColors DeriveSkinColors(int index) noexcept;

// The colour of pixel row `row` of a gradient panel `height` rows tall:
// per channel top + row * (bottom - top) / height, the division truncating
// toward zero, so row 0 is `top` and the last row comes within one step of
// `bottom`. Meant for 0 <= row < height; a height of 0 or less gives `top`
// and channels are kept in 0-255 for rows outside the panel.
Color GradientRow(Color top, Color bottom, int row, int height) noexcept;

}  // namespace lexra
