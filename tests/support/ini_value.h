// Reading back what a window wrote to its settings file.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace lexra::testing {

// The value of `key` in "Lexra.ini" of `dir` (lines may end in CR LF), or
// "" when the file or the key is absent.
inline std::string IniValue(const std::filesystem::path& dir, const std::string& key) {
  std::ifstream in(dir / "Lexra.ini", std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return {};
}

}  // namespace lexra::testing
