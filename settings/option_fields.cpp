#include "settings/option_fields.h"

namespace lexra {

std::int32_t ReadFieldNumber(std::string_view text) noexcept {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  std::uint32_t value = 0;  // unsigned arithmetic wraps modulo 2^32 by definition
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
  }
  if (negative) value = 0u - value;
  // Two's complement reinterpretation (well defined since C++20).
  return static_cast<std::int32_t>(value);
}

int PreviewOpacity(std::int32_t alphaBlend) noexcept {
  return alphaBlend > 0 && alphaBlend < 256 ? static_cast<int>(alphaBlend) : 255;
}

}  // namespace lexra
