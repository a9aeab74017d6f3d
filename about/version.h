// The project's version, and what the programs print for --version.
// Standard C++ only.
#pragma once

#include <string>
#include <string_view>

namespace lexra {

// The project's version, "MAJOR.MINOR.PATCH" (CMake's project version; the
// Debian package carries it too).
std::string_view ProjectVersion();

// "MAJOR.MINOR" of ProjectVersion(): the version the window's caption and
// the about window show ("Lexra 8.1 ").
std::string_view ProjectMajorMinor();

// What `PROGRAM --version` prints: "PROGRAM VERSION" on the first line, then
// the copyright and licence lines; ends with a line break.
std::string VersionText(std::string_view program);

}  // namespace lexra
