#include "settings/option_fields.h"

#include <algorithm>

#include "settings/ini_text.h"

namespace lexra {

std::int32_t ReadFieldNumber(std::string_view text) noexcept {
  // A number too large for the field's 32 bits is the nearest one that
  // fits, so it is limited as any other out-of-range number, never wrapped.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(ParseSignedDecimal(text), INT32_MIN, INT32_MAX));
}

int PreviewOpacity(std::int32_t alphaBlend) noexcept {
  return alphaBlend > 0 && alphaBlend < 256 ? static_cast<int>(alphaBlend) : 255;
}

}  // namespace lexra
