/*
 * Tests for reading an option field's text as a signed 32-bit number, and for turning that number
 * into a preview opacity.
 */
#include "settings/option_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace lexra {
namespace {

// One field text and the int32 it must read as.
struct FieldCase {
  std::string text;
  std::int32_t expected;
};

// A parameterised fixture: each FieldCase below runs as its own test instance.
class ReadFieldNumberTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ReadFieldNumberTest, ReadFieldNumber_Text_GivesNumber) {
  EXPECT_EQ(ReadFieldNumber(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// Unlike the profile reader, a leading blank gives 0 here. Digits stop at any other byte,
// including an embedded NUL: the 3-byte text "3\0 9" reads 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFieldNumberTest,
    ::testing::Values(
        // Plain numbers, as the fields hold them.
        FieldCase{"0", 0}, FieldCase{"10", 10}, FieldCase{"255", 255}, FieldCase{"500", 500},
        FieldCase{"007", 7},
        // Nothing readable: 0.
        FieldCase{"", 0}, FieldCase{"abc", 0}, FieldCase{" 12", 0}, FieldCase{"\t12", 0}, FieldCase{"+", 0},
        FieldCase{"-", 0}, FieldCase{"--5", 0}, FieldCase{"+-5", 0}, FieldCase{"x12", 0},
        // Signs only at the very start.
        FieldCase{"+42", 42}, FieldCase{"-42", -42}, FieldCase{"-0", 0}, FieldCase{"4-2", 4},
        // Digits up to the first other byte.
        FieldCase{"12abc", 12}, FieldCase{"12 34", 12}, FieldCase{"128\r\n", 128}, FieldCase{"1.5", 1},
        FieldCase{std::string("3\0" "9", 3), 3}, FieldCase{"\xB2" "5", 0},
        // Signed 32-bit; beyond it the nearest end, never wrapped.
        FieldCase{"2147483647", 2147483647}, FieldCase{"2147483648", INT32_MAX}, FieldCase{"-2147483648", INT32_MIN},
        FieldCase{"-2147483649", INT32_MIN}, FieldCase{"4294967295", INT32_MAX}, FieldCase{"4294967297", INT32_MAX},
        FieldCase{"-4294967297", INT32_MIN}, FieldCase{"99999999999999999999", INT32_MAX},
        FieldCase{"-99999999999999999999", INT32_MIN}));

// Values 1 to 255 pass through. 0, negatives and anything above 255 all give 255, fully opaque,
// with no wrapping: 511 gives 255, not its low byte.
TEST(PreviewOpacity, Number_GivesOpacityOrOpaque) {
  const struct {
    std::int32_t value;
    int expected;
  } cases[] = {{1, 1}, {128, 128}, {254, 254}, {255, 255}, {0, 255}, {-1, 255}, {256, 255}, {300, 255},
               {511, 255}, {INT32_MIN, 255}, {INT32_MAX, 255}};
  for (const auto& c : cases) EXPECT_EQ(PreviewOpacity(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace lexra
