// Feeds arbitrary bytes to the bitmap pixel reader: it must never read
// outside the bytes, whatever the headers claim. Besides the raw input, the
// input is laid over a real strip (bitmap and file form) and the result cut
// to the input's length, so the headers start out valid and get bent.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "skin/skin_colors.h"
#include "skin/skin_strips.h"

namespace {

void Probe(std::span<const std::uint8_t> bytes) {
  for (int row : {-1, 0, 1, 6, 27, 28, 29, 1000}) (void)lexra::StripPixel(bytes, row);
  (void)lexra::DeriveSkinColorsFromStrip(bytes);
}

void ProbeOverlaid(std::span<const std::uint8_t> strip, std::span<const std::uint8_t> data) {
  if (data.empty()) return;
  // The first byte cuts the result short (255: keep it all), the rest is
  // laid over the strip.
  const std::span<const std::uint8_t> overlay = data.subspan(1);
  std::vector<std::uint8_t> bytes(strip.begin(), strip.end());
  bytes.resize(std::max(bytes.size(), overlay.size()));
  for (std::size_t i = 0; i < overlay.size(); ++i) bytes[i] ^= overlay[i];
  if (data[0] != 255) bytes.resize(std::min<std::size_t>(bytes.size(), data[0]));
  Probe(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  Probe(input);
  ProbeOverlaid(lexra::SkinStripBitmap(0), input);
  const auto file = lexra::StripBmpFile(0);
  ProbeOverlaid(file, input);
  return 0;
}
