// Colour blending for the skins.
#pragma once

#include "data/color.h"

namespace lexra {

// Moves `base` toward `other` by `weight`, the share of `other`: a weight
// above 1 counts as 1, a negative or NaN weight as 0. Each channel is
// base + (other - base) * weight, computed exactly with the weight as the
// float it is, rounded to nearest with halves to even and kept in 0-255.
// So 0.1f, being slightly above 0.1, turns 255 toward 180 into 247, not 248.
// Bits 24-31 of either colour are ignored; the result has them zero.
Color BlendColor(Color base, Color other, float weight) noexcept;

}  // namespace lexra
