// Fuzzes the INI text reader and writer: arbitrary file content, one key
// written, every other key of every section must read as before.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "settings/ini_text.h"

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

constexpr std::string_view kKeys[] = {
    "Language",     "WordsBefore",  "WordsAfter",  "MaxContainTexts", "Alpha Blend", "Skin", "AlwaysOnTop",
    "AutoRemAlpha", "UseClipboard", "ShowContain", "ShowPhrase",      "CompactMode", "x",    "",
};
constexpr std::string_view kSections[] = {"General", "Other", "general", ""};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const std::size_t key_index = data[0] % 12;
  const std::int64_t number = static_cast<std::int32_t>(data[1] | data[2] << 8 | data[3] << 16 |
                                                        static_cast<std::uint32_t>(data[4]) << 24);
  const std::string content(reinterpret_cast<const char*>(data + 5), size - 5);
  const std::string_view key = kKeys[key_index];
  const std::string value = std::to_string(number);

  for (const std::string_view section : kSections) {
    for (const std::string_view k : kKeys) {
      if (const auto found = lexra::FindIniValue(content, section, k)) lexra::ParseProfileInteger(*found);
    }
  }

  const std::string written = lexra::SetIniValue(content, "General", key, value);
  const std::optional<std::string_view> read_back = lexra::FindIniValue(written, "General", key);
  Require(read_back.has_value() && *read_back == value);
  Require(lexra::SetIniValue(written, "General", key, value) == written);
  Require(written.size() >= content.size() || lexra::FindIniValue(content, "General", key).has_value());

  for (const std::string_view section : kSections) {
    const bool same_section = section == "General" || section == "general";
    for (const std::string_view k : kKeys) {
      if (same_section && k == key) continue;
      Require(lexra::FindIniValue(written, section, k) == lexra::FindIniValue(content, section, k));
    }
  }
  // Everything before the first changed byte and after the last one is the old text.
  std::size_t front = 0;
  while (front < content.size() && front < written.size() && content[front] == written[front]) ++front;
  std::size_t back = 0;
  while (back < content.size() - front && back < written.size() - front &&
         content[content.size() - 1 - back] == written[written.size() - 1 - back])
    ++back;
  const std::string_view changed_old = std::string_view(content).substr(front, content.size() - front - back);
  Require(changed_old.find_first_of("\r\n") == std::string_view::npos);  // at most within one line
  return 0;
}
