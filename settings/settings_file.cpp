#include "settings/settings_file.h"

#include <optional>
#include <string>
#include <utility>

#include "data/atomic_file.h"
#include "data/file_io.h"
#include "settings/ini_text.h"

namespace lexra {
SettingsFile::SettingsFile(std::filesystem::path path, MissingDirectory missing)
    : path_(std::move(path)), missing_(missing) {}

std::uint32_t SettingsFile::ReadInteger(std::string_view key, std::uint32_t default_value) {
  std::string text;
  if (ReadWholeFile(path_, text) != ReadOutcome::Read) return default_value;
  const std::optional<std::string_view> value = FindIniValue(text, kSettingsSection, key);
  if (!value || value->empty()) return default_value;
  return ParseProfileInteger(*value);
}

bool SettingsFile::ReadBoolean(std::string_view key, bool default_value) {
  return ReadInteger(key, default_value ? 1u : 0u) != 0;
}

bool SettingsFile::WriteInteger(std::string_view key, std::int64_t value) {
  // A file that exists but cannot be read is never written over.
  std::string text;
  if (ReadWholeFile(path_, text) == ReadOutcome::Failed) return false;
  const std::string updated = SetIniValue(text, kSettingsSection, key, std::to_string(value));
  if (updated == text) return true;  // the key already holds the value: nothing to write
  if (missing_ == MissingDirectory::Create) {
    std::error_code ec;
    if (!CreateMissingDirectories(path_.parent_path(), ec)) return false;
  }
  return WriteFileAtomically(path_, updated);
}

bool SettingsFile::WriteBoolean(std::string_view key, bool value) { return WriteInteger(key, value ? 1 : 0); }

SettingsFile OpenSettings(const std::filesystem::path& dir, MissingDirectory missing) {
  return SettingsFile(dir / kSettingsFileName, missing);
}

void ReadSettings(SettingsFile& file, Settings& settings) {
  settings.Language = static_cast<std::uint8_t>(file.ReadInteger(kLanguageKey, 1));
  settings.WordsBefore = static_cast<std::uint16_t>(file.ReadInteger(kWordsBeforeKey, 0));
  settings.WordsAfter = static_cast<std::uint16_t>(file.ReadInteger(kWordsAfterKey, 0));
  settings.MaxContainTexts = static_cast<std::uint16_t>(file.ReadInteger(kMaxContainTextsKey, 10));
  settings.AlphaBlend = static_cast<std::uint16_t>(file.ReadInteger(kAlphaBlendKey, 255));
  settings.Skin = static_cast<std::uint8_t>(file.ReadInteger(kSkinKey, 0));
  settings.AlwaysOnTop = file.ReadBoolean(kAlwaysOnTopKey, true);
  settings.AutoRemAlpha = file.ReadBoolean(kAutoRemAlphaKey, true);
  settings.UseClipboard = file.ReadBoolean(kUseClipboardKey, false);
  settings.ShowContain = file.ReadBoolean(kShowContainKey, false);
  settings.ShowPhrase = file.ReadBoolean(kShowPhraseKey, false);
  settings.BaseForms = file.ReadBoolean(kBaseFormsKey, true);
  settings.Suggestions = file.ReadBoolean(kSuggestionsKey, true);
  settings.UseSelection = file.ReadBoolean(kUseSelectionKey, false);

  if (settings.WordsBefore > 100) settings.WordsBefore = 100;
  if (settings.WordsAfter > 100) settings.WordsAfter = 100;
  if (settings.MaxContainTexts == 0) settings.MaxContainTexts = 6;
  if (settings.MaxContainTexts > 100) settings.MaxContainTexts = 100;
  if (settings.Language < 1 || settings.Language > 3) settings.Language = 1;
}

bool ReadCompactMode(SettingsFile& file) { return file.ReadBoolean(kCompactModeKey, false); }

}  // namespace lexra
