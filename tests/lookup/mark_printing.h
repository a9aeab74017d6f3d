// Readable test failures for the in-memory view's runs.
#pragma once

#include <iomanip>
#include <ios>
#include <optional>
#include <ostream>

#include "lookup/memory_rich_text_view.h"

namespace lexra {

inline void PrintOptionalColor(const std::optional<Color>& c, std::ostream* os) {
  if (!c) {
    *os << "default";
    return;
  }
  // Saved and restored so that the hex, uppercase and zero fill used for the colour do not leak
  // into later output on the stream.
  const auto flags = os->flags();
  const char fill = os->fill();
  *os << std::hex << std::uppercase << std::setfill('0') << std::setw(6) << RgbHexOf(*c);
  os->flags(flags);
  os->fill(fill);
}

// Used by gtest when a Mark comparison fails. A plain run with no colours prints as {4+2 plain
// color default background default}.
inline void PrintTo(const Mark& m, std::ostream* os) {
  *os << "{" << m.start << "+" << m.length << (m.bold ? " bold" : " plain") << " color ";
  PrintOptionalColor(m.color, os);
  *os << " background ";
  PrintOptionalColor(m.background, os);
  *os << "}";
}

}  // namespace lexra
