// The rules of the options window's number fields, without any widget.
#pragma once

#include <cstdint>
#include <string_view>

namespace lexra {

// The number in an options field: at the very start an optional "+" or
// "-", then decimal digits up to the first byte that is not one. No digits
// give 0, so do an empty field and one that starts with a blank. "-" makes
// the number negative. The result is a signed 32-bit value; a number
// beyond its range reads as the nearest end ("4294967297" and "2147483648"
// read as 2147483647, "-99999999999" as -2147483648), never wrapped. Pasted
// text is never filtered, so any bytes may come.
std::int32_t ReadFieldNumber(std::string_view text) noexcept;

// The opacity the main window previews for the "Alpha Blend" field's
// number: the number itself when it lies in 1-255, otherwise 255 (opaque),
// so 0, negative numbers and 256 or more all preview an opaque window.
int PreviewOpacity(std::int32_t alphaBlend) noexcept;

}  // namespace lexra
