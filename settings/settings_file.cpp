/*
 * Reads and writes the program's settings in one INI file. A SettingsFile loads the file's text
 * once, on the first call to any reader, writer or status query, and keeps that text and the
 * status of that read; every read then looks its key up in the kept text. A write sets the key in
 * the kept text, then reads the file from disk again, sets the key in that fresh copy and writes
 * it back atomically only when its bytes change, so edits made to the file meanwhile survive.
 * ReadSettings fills a Settings from the file, limiting numbers to their ranges, and the describe
 * functions turn a failed first read into a status line.
 */
#include "settings/settings_file.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "data/atomic_file.h"
#include "data/file_io.h"
#include "settings/ini_text.h"

namespace lexra {
namespace {

// Any outcome other than Read or Missing is a failure; its failure kind picks the status, and any
// kind not named here counts as Unreadable.
SettingsFileStatus StatusOf(const ReadResult& read) {
  if (read.outcome == ReadOutcome::Read) return SettingsFileStatus::Read;
  if (read.outcome == ReadOutcome::Missing) return SettingsFileStatus::Absent;
  switch (read.failure) {
    case ReadFailure::NotRegularFile:
      return SettingsFileStatus::NotRegularFile;
    case ReadFailure::TooLarge:
      return SettingsFileStatus::TooLarge;
    default:
      return SettingsFileStatus::Unreadable;
  }
}

// The reason a refused file gives a write, as the system would name it.
std::error_code RefusalError(const ReadResult& read) {
  // Other failures give the system's own error when the read carried one, else a generic I/O
  // error.
  switch (read.failure) {
    case ReadFailure::NotRegularFile:
      return std::make_error_code(std::errc::invalid_argument);
    case ReadFailure::TooLarge:
      return std::make_error_code(std::errc::file_too_large);
    default:
      return read.error ? read.error : std::make_error_code(std::errc::io_error);
  }
}

}  // namespace

SettingsFile::SettingsFile(std::filesystem::path path, MissingDirectory missing)
    : path_(std::move(path)), missing_(missing) {}

void SettingsFile::Load() {
  // The flag is set before reading, so a failed read is never retried; the status stays as that
  // read left it until a successful write sets it to Read.
  if (loaded_) return;
  loaded_ = true;
  const ReadResult read = ReadFileWithin(path_, kSettingsFileLimit, text_);
  status_ = StatusOf(read);
  statusError_ = read.error;
}

SettingsFileStatus SettingsFile::Status() {
  Load();
  return status_;
}

std::error_code SettingsFile::StatusError() {
  Load();
  return statusError_;
}

// An absent key and an empty value both give nullopt, so callers use their default; a value
// without digits, such as "abc", gives 0 instead.
std::optional<std::int64_t> SettingsFile::ReadNumber(std::string_view key) {
  Load();
  const std::optional<std::string_view> value = FindIniValue(text_, kSettingsSection, key);
  if (!value || value->empty()) return std::nullopt;
  return ParseProfileNumber(*value);
}

// Absent or empty gives the default; otherwise the 32-bit reading, so "-1" gives 4294967295.
std::uint32_t SettingsFile::ReadInteger(std::string_view key, std::uint32_t default_value) {
  Load();
  const std::optional<std::string_view> value = FindIniValue(text_, kSettingsSection, key);
  if (!value || value->empty()) return default_value;
  return ParseProfileInteger(*value);
}

bool SettingsFile::ReadBoolean(std::string_view key, bool default_value) {
  const std::optional<std::int64_t> number = ReadNumber(key);
  return number ? *number != 0 : default_value;
}

// Unlike the number readers, an empty value comes back as an empty string, not as absent, so
// "HotKey=" gives no shortcut rather than the default.
std::optional<std::string> SettingsFile::ReadText(std::string_view key) {
  Load();
  const std::optional<std::string_view> value = FindIniValue(text_, kSettingsSection, key);
  if (!value) return std::nullopt;
  return std::string(*value);
}

bool SettingsFile::WriteInteger(std::string_view key, std::int64_t value) {
  Load();
  const std::string number = std::to_string(value);
  // The running program keeps the value even when the file cannot.
  text_ = SetIniValue(text_, kSettingsSection, key, number);
  // Cleared first so that it describes only this call's failure.
  writeError_.clear();
  const auto fail = [this](std::error_code why) {
    writeError_ = why;
    return false;
  };

  // The file as it is now, under the same rules as the first read: one that
  // is there but is not read is never written over.
  std::string current;
  // A missing file reads as empty text, which SetIniValue turns into a new section holding the
  // key.
  const ReadResult read = ReadFileWithin(path_, kSettingsFileLimit, current);
  if (read.outcome == ReadOutcome::Failed) return fail(RefusalError(read));
  std::string updated = SetIniValue(current, kSettingsSection, key, number);
  // Keeps the written file within the limit the next load reads under.
  if (updated.size() > kSettingsFileLimit) return fail(std::make_error_code(std::errc::file_too_large));
  // When the key already holds the value, SetIniValue returns the text unchanged, so nothing is
  // written and no directory is made.
  if (updated != current) {
    if (missing_ == MissingDirectory::Create) {
      std::error_code ec;
      if (!CreateMissingDirectories(path_.parent_path(), ec)) return fail(ec);
    }
    std::error_code ec;
    if (!WriteFileAtomically(path_, updated, ec)) return fail(ec);
  }
  // The kept text becomes the file's fresh content, taking in edits made outside, and the status
  // becomes Read even when the first load failed.
  text_ = std::move(updated);
  status_ = SettingsFileStatus::Read;
  statusError_.clear();
  return true;
}

// Written as 1 or 0; ReadBoolean reads any nonzero number as true.
bool SettingsFile::WriteBoolean(std::string_view key, bool value) { return WriteInteger(key, value ? 1 : 0); }

// Absent and Read describe no problem, so a missing file is never reported.
std::string DescribeSettingsProblem(SettingsFileStatus status, std::error_code error) {
  switch (status) {
    case SettingsFileStatus::Absent:
    case SettingsFileStatus::Read:
      return {};
    case SettingsFileStatus::NotRegularFile:
      return "is not a regular file";
    case SettingsFileStatus::TooLarge:
      return "is larger than 1 MiB";
    case SettingsFileStatus::Unreadable:
      return error ? "cannot be read (" + error.message() + ")" : "cannot be read";
  }
  return {};
}

// Empty when there is no problem; otherwise starts with a space, followed by the file's name, the
// problem and ": defaults in use".
std::string SettingsProblemStatus(SettingsFile& file) {
  const std::string problem = DescribeSettingsProblem(file.Status(), file.StatusError());
  if (problem.empty()) return {};
  return " " + std::string(kSettingsFileName) + " " + problem + ": defaults in use";
}

SettingsFile OpenSettings(const std::filesystem::path& dir, MissingDirectory missing) {
  return SettingsFile(dir / kSettingsFileName, missing);
}

namespace {

// A number of any size limited to low..high; `fallback` when the key is absent.
std::uint16_t Limited(SettingsFile& file, std::string_view key, std::int64_t fallback, std::int64_t low,
                      std::int64_t high) {
  // The fallback is clamped too; for WordsBefore "250" gives 100 and "-5" gives 0.
  return static_cast<std::uint16_t>(std::clamp(file.ReadNumber(key).value_or(fallback), low, high));
}

}  // namespace

void ReadSettings(SettingsFile& file, Settings& settings) {
  settings.Language = static_cast<std::uint8_t>(file.ReadInteger(kLanguageKey, 1));
  settings.WordsBefore = Limited(file, kWordsBeforeKey, 0, 0, 100);
  settings.WordsAfter = Limited(file, kWordsAfterKey, 0, 0, 100);
  // 0 is no limit chosen and reads as 6.
  const std::int64_t maxContain = file.ReadNumber(kMaxContainTextsKey).value_or(10);
  // Absent gives 10 and 0 gives 6; "500" gives 100 and "-3" gives 1.
  settings.MaxContainTexts = maxContain == 0 ? 6 : static_cast<std::uint16_t>(std::clamp<std::int64_t>(maxContain, 1, 100));
  // The 32-bit reading keeps its low 16 bits here: "-1" gives 4294967295, stored as 65535.
  settings.AlphaBlend = static_cast<std::uint16_t>(file.ReadInteger(kAlphaBlendKey, 255));
  // Only the low 8 bits are kept, so "300" becomes 44.
  settings.Skin = static_cast<std::uint8_t>(file.ReadInteger(kSkinKey, 0));
  settings.AlwaysOnTop = file.ReadBoolean(kAlwaysOnTopKey, true);
  settings.AutoRemAlpha = file.ReadBoolean(kAutoRemAlphaKey, true);
  settings.UseClipboard = file.ReadBoolean(kUseClipboardKey, false);
  settings.ShowContain = file.ReadBoolean(kShowContainKey, false);
  settings.ShowPhrase = file.ReadBoolean(kShowPhraseKey, false);
  settings.BaseForms = file.ReadBoolean(kBaseFormsKey, true);
  settings.Suggestions = file.ReadBoolean(kSuggestionsKey, true);
  settings.UseSelection = file.ReadBoolean(kUseSelectionKey, false);
  settings.TrayIcon = file.ReadBoolean(kTrayIconKey, true);
  settings.CloseToTray = file.ReadBoolean(kCloseToTrayKey, false);
  settings.HotKey = file.ReadText(kHotKeyKey).value_or("Ctrl+Alt+L");
  settings.ShowPronunciation = file.ReadBoolean(kShowPronunciationKey, true);
  settings.KeepHistory = file.ReadBoolean(kKeepHistoryKey, true);

  // Checked after the cast to 8 bits: "4" and "0" are reset to 1, while "257" has already become
  // 1.
  if (settings.Language < 1 || settings.Language > 3) settings.Language = 1;
}

// Compact mode is read on its own; ReadSettings leaves CompactMode as it was.
bool ReadCompactMode(SettingsFile& file) { return file.ReadBoolean(kCompactModeKey, false); }

}  // namespace lexra
