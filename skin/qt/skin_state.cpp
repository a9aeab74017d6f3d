#include "skin/qt/skin_state.h"

#include <optional>
#include <span>

#include "skin/skin_strips.h"

namespace lexra {

QColor ToQColor(Color color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

Color FromQColor(const QColor& color) {
  const QRgb rgb = color.rgb();
  return MakeColor(static_cast<std::uint8_t>(qRed(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
                   static_cast<std::uint8_t>(qBlue(rgb)));
}

SkinState LoadSkinState(int index) {
  SkinState state;
  state.index = index;
  // The strip is found by its name in the skin table (ignoring case), the
  // fallback strip standing in for an index outside it.
  const std::span<const std::uint8_t> bitmap = SkinStripBitmap(index);
  state.strip = QImage(kStripWidth, kStripHeight, QImage::Format_RGB32);
  state.strip.fill(Qt::black);
  for (int row = 0; row < kStripHeight; ++row) {
    if (const std::optional<Color> pixel = StripPixel(bitmap, row)) {
      state.strip.setPixel(0, row, ToQColor(*pixel).rgb());
    }
  }
  // The samples are read from the same bytes, so the colours always agree
  // with what the strip shows.
  state.colors = DeriveSkinColorsFromStrip(bitmap).value_or(DeriveSkinColors(index));
  return state;
}

}  // namespace lexra
