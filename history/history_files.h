// The files of the history and the study list, beside the user word files
// (the per-user data directory when installed, the one directory in
// portable mode):
//
//   "Lexra_history.dat"   first line "Lexra history 1", then one lookup a
//                         line: TIME TAB DIRECTION TAB TEXT
//   "Lexra_study.dat"     first line "Lexra study list 1", then one word a
//                         line: TIME TAB DIRECTION TAB HEADWORD TAB TRANSLATION
//
// TIME is decimal seconds since 1970-01-01 UTC, DIRECTION "auto", "en-id" or
// "id-en" (a study word only the last two). Lines end in CR LF (a lone LF is
// taken too); the text is Windows-1252 as everywhere in the core. Inside a
// field a backslash, tab, CR, LF and NUL are written as \\ \t \r \n \0, so a
// field never breaks its line. Both files are replaced whole and atomically.
//
// A file that is not in this form (another program's, cut or damaged by
// hand) is never written over: it is set aside as NAME.damaged (or
// NAME.damaged-2, -3, ... when that exists), reported, and a fresh file is
// begun. A file that cannot be read or set aside is left alone and nothing
// is written to it for the rest of the run.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "data/file_locations.h"
#include "history/lookup_history.h"
#include "history/study_list.h"

namespace lexra {

inline constexpr std::string_view kHistoryFileName = "Lexra_history.dat";
inline constexpr std::string_view kStudyFileName = "Lexra_study.dat";
inline constexpr std::string_view kHistoryHeader = "Lexra history 1";
inline constexpr std::string_view kStudyHeader = "Lexra study list 1";
inline constexpr std::string_view kSetAsideSuffix = ".damaged";
// The largest files read: a full history is well under 100 KiB; a study
// list is never trimmed, so it may grow far, but not to this.
inline constexpr std::size_t kHistoryFileLimit = std::size_t{4} << 20;
inline constexpr std::size_t kStudyFileLimit = std::size_t{64} << 20;

// The files' texts.
std::string HistoryFileText(const std::vector<HistoryEntry>& entries);
std::string StudyFileText(const std::vector<StudyWord>& words);

// The entries of a file's text, oldest first; nullopt when the text is not
// such a file, `badLine` (when given) then naming the first line that is
// wrong, counted from 1 (1: the header).
std::optional<std::vector<HistoryEntry>> ParseHistoryText(std::string_view text,
                                                          std::size_t* badLine = nullptr);
std::optional<std::vector<StudyWord>> ParseStudyText(std::string_view text, std::size_t* badLine = nullptr);

// What became of a file when it was read at start.
enum class ListFileStatus {
  Absent,      // none yet: an empty list
  Read,        // its entries are in the list
  SetAside,    // not in the form above: renamed to `setAsideAs`, an empty list
  Unreadable,  // could not be read or set aside (`error`): left alone, never written this run
};

template <typename Entry>
struct ListFileLoad {
  ListFileStatus status = ListFileStatus::Absent;
  std::vector<Entry> entries;
  std::filesystem::path setAsideAs;
  std::size_t badLine = 0;  // with SetAside: the first wrong line (0: too large or not a file)
  std::error_code error;    // with Unreadable
  bool damaged = false;     // not in the form above (SetAside, or Unreadable when the rename failed)
};

ListFileLoad<HistoryEntry> LoadHistoryFile(const std::filesystem::path& dir);
ListFileLoad<StudyWord> LoadStudyFile(const std::filesystem::path& dir);

// The status line's text for a load that was not plain, e.g.
// " Lexra_history.dat was damaged (line 3): set aside as Lexra_history.dat.damaged";
// empty for Absent and Read.
template <typename Entry>
std::string ListFileProblemStatus(std::string_view fileName, const ListFileLoad<Entry>& load);

// Writes `text` as the file `name` in `dir`, atomically; with
// MissingDirectory::Create a missing `dir` is made first (mode 0700).
bool SaveListFile(const std::filesystem::path& dir, std::string_view name, std::string_view text,
                  MissingDirectory missing, std::error_code& error);

}  // namespace lexra
