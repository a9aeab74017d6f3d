#include "skin/blend_color.h"

#include <cmath>
#include <cstdint>

namespace lexra {
namespace {

// Why double arithmetic is exact here: the weight is a float, a 24-bit
// integer m times 2^e, and (other - base) fits in 9 bits, so the product is
// a 33-bit integer times 2^e, exact in a double. The sum with base (below
// 2^8) is exact as long as it spans at most 53 bits, that is for e >= -45.
// A smaller e means a weight below 2^-21, a product below 2^-13 in size, and
// then the exact value and the computed one both round to base. So nothing
// is ever pushed onto or across a half before the rounding below.
std::uint8_t BlendChannel(std::uint8_t base, std::uint8_t other, float weight) noexcept {
  const double exact =
      static_cast<double>(base) + (static_cast<double>(other) - static_cast<double>(base)) * weight;
  double rounded = std::floor(exact);
  const double fraction = exact - rounded;  // exact: same fractional bits
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0)) rounded += 1.0;
  if (rounded < 0.0) return 0;
  if (rounded > 255.0) return 255;
  return static_cast<std::uint8_t>(rounded);
}

}  // namespace

Color BlendColor(Color base, Color other, float weight) noexcept {
  if (weight > 1.0f) weight = 1.0f;
  if (!(weight >= 0.0f)) weight = 0.0f;
  return MakeColor(BlendChannel(RedOf(base), RedOf(other), weight),
                   BlendChannel(GreenOf(base), GreenOf(other), weight),
                   BlendChannel(BlueOf(base), BlueOf(other), weight));
}

}  // namespace lexra
