/*
 * Tests BlendColor(base, other, weight), which moves each of the three low colour channels from
 * base toward other by weight. The weight is clamped to [0, 1], and NaN is treated like 0. Results
 * are rounded from the exact binary value of the float, with exact halves going to the even
 * neighbour. Bits above the 24 colour bits are ignored on input and come out zero. The tests check
 * skin colours against known hex results, and every channel pair against an exact integer model.
 */
#include "skin/blend_color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace lexra {
namespace {

// A fixed, arbitrary blend target for the clamping and high-bit tests.
constexpr Color kSomeSkin = ColorFromRgbHex(0x5F70B4);

// Weights above 1, including infinity, give the other colour. Negatives, -0 and NaN of either sign
// give the base.
TEST(BlendColor, WeightIsClampedToZeroOne) {
  const struct {
    float weight;
    Color expected;
  } cases[] = {
      {0.0f, kWhite},
      {1.0f, kSomeSkin},
      {1.5f, kSomeSkin},
      {std::numeric_limits<float>::infinity(), kSomeSkin},
      {-0.5f, kWhite},
      {-0.0f, kWhite},
      {-std::numeric_limits<float>::infinity(), kWhite},
      {std::numeric_limits<float>::quiet_NaN(), kWhite},
      {-std::numeric_limits<float>::quiet_NaN(), kWhite},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RgbHexOf(BlendColor(kWhite, kSomeSkin, c.weight)), RgbHexOf(c.expected))
        << "weight " << c.weight;
  }
}

// 0.1f is 0.100000001490116..., so 255 - 75 * 0.1f lies just below 247.5.
TEST(BlendColor, FloatWeightDecidesRoundingBesideAHalf) {
  EXPECT_EQ(BlueOf(BlendColor(kWhite, MakeColor(255, 255, 180), 0.1f)), 247);
}

// 0.5f is exact, so each blend lands exactly on a half and the tie rule alone decides. For
// example, 0 toward 3 gives 1.5, which rounds to 2.
TEST(BlendColor, ExactHalvesGoToEven) {
  const struct {
    std::uint8_t base, other;
    std::uint8_t expected;
  } cases[] = {
      {0, 1, 0},        // 0.5
      {0, 3, 2},        // 1.5
      {255, 0, 128},    // 127.5
      {255, 2, 128},    // 128.5
      {255, 254, 254},  // 254.5
      {0, 255, 128},    // 127.5 upward
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RedOf(BlendColor(MakeColor(c.base, 0, 0), MakeColor(c.other, 0, 0), 0.5f)), c.expected)
        << int{c.base} << " toward " << int{c.other};
  }
}

TEST(BlendColor, SkinBlendsFromWhite) {
  const struct {
    std::uint32_t skin;
    float weight;
    std::uint32_t expected;
  } cases[] = {
      // Corona: decimal arithmetic would give blue F8 and CA.
      {0x5F70B4, 0.1f, 0xEFF1F7},
      {0x5F70B4, 0.7f, 0x8F9BCB},
      // Blue Xp.
      {0x0058E6, 0.1f, 0xE5EEFC},
      {0x0058E6, 0.3f, 0xB2CDF7},
      {0x0058E6, 0.7f, 0x4D8AEE},
      // Vista Light Green.
      {0x768478, 0.1f, 0xF1F3F1},
      {0x768478, 0.7f, 0x9FA9A1},
      // Blue Aqua.
      {0xA4C2EB, 0.2f, 0xEDF3FB},
      {0xA4C2EB, 0.8f, 0xB6CEEF},
      {0xA4C2EB, 0.95f, 0xA9C5EC},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RgbHexOf(BlendColor(kWhite, ColorFromRgbHex(c.skin), c.weight)), c.expected)
        << std::hex << c.skin << " weight " << c.weight;
  }
}

// The results are compared whole, top byte included, even at weights 0 and 1, where a blend that
// simply returned one input would keep its dirty byte.
TEST(BlendColor, IgnoresHighBitsAndLeavesThemZero) {
  const Color dirty_white = kWhite | 0xFF000000u;
  const Color dirty_skin = kSomeSkin | 0x7F000000u;
  EXPECT_EQ(BlendColor(dirty_white, dirty_skin, 0.0f), kWhite);
  EXPECT_EQ(BlendColor(dirty_white, dirty_skin, 1.0f), kSomeSkin);
  EXPECT_EQ(BlendColor(dirty_white, dirty_skin, 0.1f), ColorFromRgbHex(0xEFF1F7));
}

// The blend must be exact for every channel pair and every weight in use:
// compare against integer arithmetic on the float's exact binary value.
TEST(BlendColor, MatchesExactArithmeticForAllChannelPairs) {
  // The weights include 0.99999994f, the largest float below 1, and 1e-6f, which makes k about 43.
  // The denominator still fits in int64 with room for 255 times it.
  for (float weight : {0.1f, 0.2f, 0.3f, 0.7f, 0.8f, 0.95f, 0.5f, 0.33333334f, 0.99999994f, 1e-6f}) {
    int exponent = 0;
    const double mantissa = std::frexp(static_cast<double>(weight), &exponent);
    // weight = m / 2^k with m a 24-bit integer.
    const auto m = static_cast<std::int64_t>(std::ldexp(mantissa, 24));
    const int k = 24 - exponent;
    const std::int64_t denominator = std::int64_t{1} << k;
    for (int base = 0; base < 256; ++base) {
      for (int other = 0; other < 256; ++other) {
        // numerator / denominator = base + (other - base) * weight, exactly.
        const std::int64_t numerator = base * denominator + (other - base) * m;
        std::int64_t whole = numerator / denominator;
        // The numerator is never negative, because base(1 - w) + other*w lies between the two
        // channels. Integer division therefore floors, and rest lies in [0, denominator).
        const std::int64_t rest = numerator - whole * denominator;  // numerator >= 0
        // Rounds half to even: up when past the half, and on an exact half only when whole is odd.
        if (2 * rest > denominator || (2 * rest == denominator && whole % 2 != 0)) ++whole;
        const Color got = BlendColor(MakeColor(static_cast<std::uint8_t>(base), 0, 0),
                                     MakeColor(static_cast<std::uint8_t>(other), 0, 0), weight);
        ASSERT_EQ(RedOf(got), whole) << base << " toward " << other << " weight " << weight;
      }
    }
  }
}

}  // namespace
}  // namespace lexra
