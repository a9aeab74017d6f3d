// "Lexra.ini": the program's one settings file, section "General".
//
// There is no cache: every read opens the file and every write replaces it
// at once, so the file always holds exactly the options in effect. Writes
// replace the whole file atomically; a crash never leaves half of it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "data/file_locations.h"
#include "settings/settings.h"

namespace lexra {

inline constexpr std::string_view kSettingsFileName = "Lexra.ini";
inline constexpr std::string_view kSettingsSection = "General";

// The keys of section "General".
inline constexpr std::string_view kLanguageKey = "Language";
inline constexpr std::string_view kWordsBeforeKey = "WordsBefore";
inline constexpr std::string_view kWordsAfterKey = "WordsAfter";
inline constexpr std::string_view kMaxContainTextsKey = "MaxContainTexts";
inline constexpr std::string_view kAlphaBlendKey = "Alpha Blend";
inline constexpr std::string_view kSkinKey = "Skin";
inline constexpr std::string_view kAlwaysOnTopKey = "AlwaysOnTop";
inline constexpr std::string_view kAutoRemAlphaKey = "AutoRemAlpha";
inline constexpr std::string_view kUseClipboardKey = "UseClipboard";
inline constexpr std::string_view kShowContainKey = "ShowContain";
inline constexpr std::string_view kShowPhraseKey = "ShowPhrase";
inline constexpr std::string_view kCompactModeKey = "CompactMode";
inline constexpr std::string_view kBaseFormsKey = "BaseForms";
inline constexpr std::string_view kUseSelectionKey = "UseSelection";
inline constexpr std::string_view kSuggestionsKey = "Suggestions";

// The main window's handle on the settings file: its path, fixed when the
// handle is made. Each read and each write works on section "General" and
// stands alone; the handle keeps nothing between them.
class SettingsFile {
 public:
  // Opens nothing yet. With MissingDirectory::Create the first write makes
  // the file's directory when it is missing (a read never does).
  explicit SettingsFile(std::filesystem::path path, MissingDirectory missing = MissingDirectory::Fail);

  const std::filesystem::path& Path() const noexcept { return path_; }
  std::string_view Section() const noexcept { return kSettingsSection; }

  // The key's value read as the platform's INI reader reads an integer
  // (see ParseProfileInteger); `default_value` when the file, the section or
  // the key is missing or the value is empty. Never creates the file.
  std::uint32_t ReadInteger(std::string_view key, std::uint32_t default_value);
  // ReadInteger(key, 0 or 1) != 0.
  bool ReadBoolean(std::string_view key, bool default_value);

  // Writes `value` as decimal text, creating file and section when needed.
  // True when the file holds the value afterwards (also when it already did
  // and nothing was written). A file that exists but cannot be read is never
  // overwritten.
  bool WriteInteger(std::string_view key, std::int64_t value);
  // Writes "1" or "0".
  bool WriteBoolean(std::string_view key, bool value);

 private:
  std::filesystem::path path_;
  MissingDirectory missing_;
};

// The handle on "Lexra.ini" in `dir` (the program passes its working
// directory, taken once at start).
SettingsFile OpenSettings(const std::filesystem::path& dir,
                          MissingDirectory missing = MissingDirectory::Fail);

// Reads every option except "CompactMode" into `settings`, in the file's key
// order: "Language", "WordsBefore", "WordsAfter", "MaxContainTexts",
// "Alpha Blend", "Skin", "AlwaysOnTop", "AutoRemAlpha", then the three button
// states "UseClipboard", "ShowContain", "ShowPhrase", then "BaseForms" and
// "Suggestions" (default on; the program never writes them) and last
// "UseSelection" (default off; written when the user switches it). Each value is first cut
// to its field's width, then normalised: WordsBefore and WordsAfter at most
// 100, MaxContainTexts 0 -> 6 and at most 100, Language outside 1..3 -> 1.
// settings.CompactMode is left as it is.
void ReadSettings(SettingsFile& file, Settings& settings);

// "CompactMode" (default off), read when the main window is first shown.
bool ReadCompactMode(SettingsFile& file);

// The window opacity for an "Alpha Blend" value: its low 8 bits, where 255
// is an ordinary opaque window and 0 a fully transparent one.
constexpr std::uint8_t WindowOpacity(std::uint16_t alpha_blend) noexcept {
  return static_cast<std::uint8_t>(alpha_blend & 0xFFu);
}

}  // namespace lexra
