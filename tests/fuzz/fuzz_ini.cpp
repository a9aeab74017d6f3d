// Fuzzes the settings file on its whole path: arbitrary bytes put in a real
// "Lexra.ini", read by the program's handle into Settings, then one key
// written through the handle. Every value must come out as the text reader
// finds it and within its limits; after the write every other key of every
// section must read as before, in the file and in the handle.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "settings/ini_text.h"
#include "settings/settings_file.h"

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

constexpr std::string_view kKeys[] = {
    "Language",     "WordsBefore",  "WordsAfter",  "MaxContainTexts", "Alpha Blend", "Skin", "AlwaysOnTop",
    "AutoRemAlpha", "UseClipboard", "ShowContain", "ShowPhrase",      "CompactMode", "x",    "",
};
constexpr std::string_view kSections[] = {"General", "Other", "general", ""};

constexpr std::string_view kDirPrefix = "lexra_fuzz_ini_";

// Removes the directories of earlier runs whose process is gone: libFuzzer
// ends a run without running exit handlers.
void RemoveLeftDirectories(const std::filesystem::path& base) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, kDirPrefix.size(), kDirPrefix) != 0) continue;
    const long pid = std::strtol(name.c_str() + kDirPrefix.size(), nullptr, 10);
    if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      std::error_code ignored;
      std::filesystem::remove_all(it->path(), ignored);
    }
  }
}

// A directory of this process's own for the file, in memory when the
// system offers one (the writer syncs every save to disk).
const std::filesystem::path& Dir() {
  static const std::filesystem::path dir = [] {
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0) {
      base = std::filesystem::temp_directory_path();
    }
    RemoveLeftDirectories(base);
    std::filesystem::path made = base / (std::string(kDirPrefix) + std::to_string(::getpid()));
    std::filesystem::remove_all(made, ec);
    std::filesystem::create_directories(made);
    return made;
  }();
  return dir;
}

std::string ReadBack(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the handle must give for `key`: the text reader's value.
std::optional<std::int64_t> Expected(std::string_view content, std::string_view key) {
  const auto value = lexra::FindIniValue(content, "General", key);
  if (!value || value->empty()) return std::nullopt;
  return lexra::ParseProfileNumber(*value);
}

// Reads `content` from a real file through the program's handle and
// checks every option against the text reader.
void CheckWholeRead(const std::string& content, const std::filesystem::path& path) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    Require(static_cast<bool>(out));
  }
  lexra::SettingsFile file = lexra::OpenSettings(path.parent_path());
  Require(file.Status() == lexra::SettingsFileStatus::Read);
  lexra::Settings s;
  lexra::ReadSettings(file, s);
  const bool compact = lexra::ReadCompactMode(file);

  const auto limited = [&content](std::string_view key, std::int64_t fallback, std::int64_t low, std::int64_t high) {
    return std::clamp(Expected(content, key).value_or(fallback), low, high);
  };
  const auto boolean = [&content](std::string_view key, bool fallback) {
    const auto n = Expected(content, key);
    return n ? *n != 0 : fallback;
  };
  const auto integer = [&content](std::string_view key, std::uint32_t fallback) {
    const auto value = lexra::FindIniValue(content, "General", key);
    return !value || value->empty() ? fallback : lexra::ParseProfileInteger(*value);
  };
  Require(s.WordsBefore == limited("WordsBefore", 0, 0, 100));
  Require(s.WordsAfter == limited("WordsAfter", 0, 0, 100));
  const std::int64_t contain = Expected(content, "MaxContainTexts").value_or(10);
  Require(s.MaxContainTexts == (contain == 0 ? 6 : std::clamp<std::int64_t>(contain, 1, 100)));
  Require(s.Language >= 1 && s.Language <= 3);
  const auto language = static_cast<std::uint8_t>(integer("Language", 1));
  Require(s.Language == (language >= 1 && language <= 3 ? language : 1));
  Require(s.AlphaBlend == static_cast<std::uint16_t>(integer("Alpha Blend", 255)));
  Require(s.Skin == static_cast<std::uint8_t>(integer("Skin", 0)));
  Require(s.AlwaysOnTop == boolean("AlwaysOnTop", true));
  Require(s.AutoRemAlpha == boolean("AutoRemAlpha", true));
  Require(s.UseClipboard == boolean("UseClipboard", false));
  Require(s.ShowContain == boolean("ShowContain", false));
  Require(s.ShowPhrase == boolean("ShowPhrase", false));
  Require(s.BaseForms == boolean("BaseForms", true));
  Require(s.Suggestions == boolean("Suggestions", true));
  Require(s.UseSelection == boolean("UseSelection", false));
  Require(compact == boolean("CompactMode", false));
}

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
  // The same bytes through the program's own file handle, then the write
  // through it: the file holds exactly what the text writer makes, and the
  // handle and a new one both read the new value and every other as before.
  const std::filesystem::path path = Dir() / "Lexra.ini";
  CheckWholeRead(content, path);
  {
    lexra::SettingsFile file = lexra::OpenSettings(Dir());
    file.ReadNumber(key);
    Require(file.WriteInteger(key, number));
    Require(ReadBack(path) == written);
    lexra::SettingsFile fresh = lexra::OpenSettings(Dir());
    for (const std::string_view k : kKeys) {
      Require(file.ReadNumber(k) == Expected(written, k));
      Require(fresh.ReadNumber(k) == Expected(written, k));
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
