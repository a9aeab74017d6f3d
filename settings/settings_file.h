// "Lexra.ini": the program's one settings file, section "General".
//
// A handle reads the file once, at its first use, and answers every key from
// that copy; the program opens its handle once per start. Only a regular
// file of at most kSettingsFileLimit bytes is read: anything else (a FIFO, a
// device, a directory, a larger file) is refused without waiting on it or
// reading it, and every key then has its default; Status() says why. Writes
// replace the whole file atomically; a crash never leaves half of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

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
inline constexpr std::string_view kTrayIconKey = "TrayIcon";
inline constexpr std::string_view kCloseToTrayKey = "CloseToTray";
inline constexpr std::string_view kHotKeyKey = "HotKey";
inline constexpr std::string_view kShowPronunciationKey = "ShowPronunciation";
inline constexpr std::string_view kKeepHistoryKey = "KeepHistory";

// The largest settings file that is read (the program's own is well under
// a kilobyte), and the largest that a write makes.
inline constexpr std::size_t kSettingsFileLimit = std::size_t{1} << 20;

// What became of the settings file when a handle read it.
enum class SettingsFileStatus {
  Absent,          // there is none (or a link to nothing): every key has its default
  Read,            // its text is held by the handle
  NotRegularFile,  // refused: a FIFO, socket, device or directory, also behind a link
  TooLarge,        // refused: more than kSettingsFileLimit bytes
  Unreadable,      // refused: the system would not open or read it
};

// The main window's handle on the settings file: its path, fixed when the
// handle is made, and the file's text, read once at the handle's first use.
// Each read and each write works on section "General".
class SettingsFile {
 public:
  // Opens nothing yet. With MissingDirectory::Create the first write makes
  // the file's directory when it is missing (a read never does).
  explicit SettingsFile(std::filesystem::path path, MissingDirectory missing = MissingDirectory::Fail);

  const std::filesystem::path& Path() const noexcept { return path_; }
  std::string_view Section() const noexcept { return kSettingsSection; }

  // Reads the file when the handle has not yet, and says how that went.
  SettingsFileStatus Status();
  // With Unreadable, the system's reason.
  std::error_code StatusError();

  // The key's value read as a 32-bit profile integer (see
  // ParseProfileInteger); `default_value` when the file, the section or the
  // key is missing or the value is empty. Never creates the file.
  std::uint32_t ReadInteger(std::string_view key, std::uint32_t default_value);
  // The key's number at any size (see ParseProfileNumber); nullopt when the
  // file, the section or the key is missing or the value is empty.
  std::optional<std::int64_t> ReadNumber(std::string_view key);
  // On for any non-zero number, however large; `default_value` as above.
  bool ReadBoolean(std::string_view key, bool default_value);
  // The key's text, trimmed (empty when the key is there with no value);
  // nullopt when the file, the section or the key is missing.
  std::optional<std::string> ReadText(std::string_view key);

  // Writes `value` as decimal text, creating file and section when needed.
  // True when the file holds the value afterwards (also when it already did
  // and nothing was written). The file is read again first, so that lines
  // another program changed meanwhile are kept. A file that is there but
  // not read (refused, or unreadable) is never overwritten, nor is a write
  // made that would take the file past kSettingsFileLimit: then false, and
  // WriteError() says why. Whatever happens to the file, the handle's own
  // copy takes the value, so later reads give it for the rest of the run.
  // Through a symbolic link the file it points to is written, made when it
  // does not exist yet (in a directory that does); the link stays.
  bool WriteInteger(std::string_view key, std::int64_t value);
  // Writes "1" or "0".
  bool WriteBoolean(std::string_view key, bool value);
  // Why the last write failed; clear after a write that succeeded.
  std::error_code WriteError() const noexcept { return writeError_; }

 private:
  void Load();

  std::filesystem::path path_;
  MissingDirectory missing_;
  bool loaded_ = false;
  SettingsFileStatus status_ = SettingsFileStatus::Absent;
  std::error_code statusError_;
  std::string text_;
  std::error_code writeError_;
};

// Why the settings file of this status is not used, as a phrase after the
// file's name ("is not a regular file", "is larger than 1 MiB", "cannot be
// read (Permission denied)"); empty for Absent and Read.
std::string DescribeSettingsProblem(SettingsFileStatus status, std::error_code error = {});

// The status line's text for a handle whose file was refused, e.g.
// " Lexra.ini is not a regular file: defaults in use"; empty when the file
// was read or is absent. Reads the file when the handle has not yet.
std::string SettingsProblemStatus(SettingsFile& file);

// The handle on "Lexra.ini" in `dir` (the program passes its working
// directory, taken once at start).
SettingsFile OpenSettings(const std::filesystem::path& dir,
                          MissingDirectory missing = MissingDirectory::Fail);

// Reads every option except "CompactMode" into `settings`, in the file's key
// order: "Language", "WordsBefore", "WordsAfter", "MaxContainTexts",
// "Alpha Blend", "Skin", "AlwaysOnTop", "AutoRemAlpha", then the three button
// states "UseClipboard", "ShowContain", "ShowPhrase", then "BaseForms" and
// "Suggestions" (default on; the program never writes them), then
// "UseSelection" (default off; written when the user switches it),
// "KeepHistory" (default on; written when the user switches it), and
// last "TrayIcon" (default on), "CloseToTray" (default off), "HotKey"
// (default "Ctrl+Alt+L"; present and empty: no shortcut) and
// "ShowPronunciation" (default on), which the program never writes.
// WordsBefore and WordsAfter are limited to 0..100 and MaxContainTexts to
// 1..100 (0 reads as 6), each from its number at any size, so "65537" and
// "99999999999" read as 100 and "-1" as the lowest value. Language, Skin and
// "Alpha Blend" are cut to their field's width (see Settings) from the
// 32-bit reading, then Language outside 1..3 reads as 1. A boolean is on for
// any non-zero number. settings.CompactMode is left as it is.
void ReadSettings(SettingsFile& file, Settings& settings);

// "CompactMode" (default off), read when the main window is first shown.
bool ReadCompactMode(SettingsFile& file);

// The window opacity for an "Alpha Blend" value: its low 8 bits, where 255
// is an ordinary opaque window and 0 a fully transparent one.
constexpr std::uint8_t WindowOpacity(std::uint16_t alpha_blend) noexcept {
  return static_cast<std::uint8_t>(alpha_blend & 0xFFu);
}

}  // namespace lexra
