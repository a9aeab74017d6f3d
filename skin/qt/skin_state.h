// The skin as the windows draw it: the strip as an image and every colour
// derived from it. The main window holds the one SkinState of the program;
// the other windows read it through SkinSource whenever they paint, so a
// skin changed meanwhile shows at their next repaint.
#pragma once

#include <QColor>
#include <QImage>

#include "data/color.h"
#include "skin/skin_colors.h"

namespace lexra {

QColor ToQColor(Color color);
Color FromQColor(const QColor& color);

struct SkinState {
  // The "Skin" setting this state was made from (may lie outside 0-19,
  // which shows the fallback skin).
  int index = 0;
  // SkinStrip: 1 x 29, QImage::Format_RGB32, row 0 at the top.
  QImage strip;
  // EdgeColor, FrameColor, SkinColor, PhraseRowColor, the ToolPanel colours
  // and every control colour of the main window.
  SkinColors colors{};
};

// Loads the compiled-in strip of skin `index` (out-of-range indexes give
// "zBlueX") and derives its colours. Never fails.
SkinState LoadSkinState(int index);

// Who holds the current skin (the main window). Secondary windows keep a
// reference and ask at every paint; they never copy the state.
class SkinSource {
 public:
  virtual ~SkinSource() = default;
  virtual const SkinState& CurrentSkin() const = 0;
};

}  // namespace lexra
