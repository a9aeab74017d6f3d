#include "settings/option_fields.h"

#include "settings/ini_text.h"

namespace lexra {

std::int32_t ReadFieldNumber(std::string_view text) noexcept {
  // Two's complement reinterpretation (well defined since C++20).
  return static_cast<std::int32_t>(ParseSignedDecimal(text));
}

int PreviewOpacity(std::int32_t alphaBlend) noexcept {
  return alphaBlend > 0 && alphaBlend < 256 ? static_cast<int>(alphaBlend) : 255;
}

}  // namespace lexra
