// Feeds arbitrary bytes to the bitmap pixel reader: it must never read
// outside the bytes, whatever the headers claim.
#include <cstddef>
#include <cstdint>
#include <span>

#include "skin/skin_colors.h"
#include "skin/skin_strips.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  for (int row : {-1, 0, 1, 6, 27, 28, 29, 1000}) (void)lexra::StripPixel(bytes, row);
  (void)lexra::DeriveSkinColorsFromStrip(bytes);
  return 0;
}
