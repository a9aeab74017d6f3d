/*
 * Converts the history and study list between their entries and the header-first, tab-separated,
 * escaped file text, and loads each file from disk. On writing, each free-text field goes through
 * AppendField. On reading, ForEachLine checks the header and numbers the lines, and Fields splits
 * each line and undoes the escapes through UnescapeField, so a failure can name the first wrong
 * line. LoadListFile reads within a size limit and parses; a file that is too large or fails to
 * parse is renamed aside rather than overwritten. ListFileProblemStatus turns the outcome into
 * status-line text.
 */
#include "history/history_files.h"

#include <charconv>
#include <cstdint>

#include "data/atomic_file.h"
#include "data/charset.h"
#include "data/file_io.h"

namespace lexra {
namespace {

void AppendField(std::string& out, std::string_view field) {
  for (const char c : field) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        out.push_back(c);
    }
  }
}

// The field's text with its escapes undone; nullopt for a raw control byte
// the writer never leaves or an unknown escape.
std::optional<std::string> UnescapeField(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    // A raw CR, LF or NUL is never left by AppendField. Lines are already split at LF with only
    // one trailing CR removed, so one of these bytes here means the text was not written this way.
    // A raw tab cannot occur, because Fields splits at tabs.
    if (c == '\r' || c == '\n' || c == '\0') return std::nullopt;
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    // A backslash as the field's last byte has no escape letter after it, so the whole field is
    // refused rather than the backslash being kept.
    if (++i == field.size()) return std::nullopt;
    switch (field[i]) {
      case '\\':
        out.push_back('\\');
        break;
      case 't':
        out.push_back('\t');
        break;
      case 'r':
        out.push_back('\r');
        break;
      case 'n':
        out.push_back('\n');
        break;
      case '0':
        out.push_back('\0');
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

std::optional<std::int64_t> ParseTime(std::string_view text) {
  std::int64_t value = 0;
  // At most 18 digits always fits in int64, whose maximum has 19 digits, so from_chars cannot
  // overflow. An empty field, a sign, a space or any other non-digit is refused; leading zeros are
  // accepted.
  if (text.empty() || text.size() > 18) return std::nullopt;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Splits a line at its tabs; nullopt unless there are exactly `count` fields.
std::optional<std::vector<std::string>> Fields(std::string_view line, std::size_t count) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    // The last field runs to the end of the line. A trailing tab yields a final empty field, so
    // "1\tauto\t" counts as three fields.
    const std::string_view raw = line.substr(start, tab == std::string_view::npos ? line.npos : tab - start);
    auto field = UnescapeField(raw);
    if (!field) return std::nullopt;
    fields.push_back(std::move(*field));
    // Stops as soon as there is one field too many, instead of splitting the rest of a line full
    // of tabs.
    if (fields.size() > count) return std::nullopt;
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  if (fields.size() != count) return std::nullopt;
  return fields;
}

// Calls `onLine(line, number)` for each line after the header, blank lines
// skipped; false when the header is wrong or onLine refuses a line.
template <typename OnLine>
bool ForEachLine(std::string_view text, std::string_view header, std::size_t* badLine, OnLine onLine) {
  // Blank lines are counted too, so `badLine` is the line's real position in the file.
  std::size_t number = 0;
  std::size_t pos = 0;
  const auto fail = [&] {
    if (badLine != nullptr) *badLine = number;
    return false;
  };
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // Only one CR before the LF is removed, which accepts both CR LF and lone LF. A line ending in
    // CR CR LF keeps a CR, and UnescapeField then refuses it.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // After a final newline, pos equals text.size(), so a text ending in a line break produces no
    // extra empty line.
    pos = end + 1;
    ++number;
    if (number == 1) {
      // The header must match exactly, with nothing before or after it on its line.
      if (line != header) return fail();
      continue;
    }
    if (line.empty()) continue;
    if (!onLine(line)) return fail();
  }
  if (number == 0) {  // not even a header
    number = 1;
    return fail();
  }
  return true;
}

void AppendLineEnd(std::string& out) { out += "\r\n"; }

}  // namespace

std::string HistoryFileText(const std::vector<HistoryEntry>& entries) {
  std::string out;
  out.reserve(32 + entries.size() * 40);
  out += kHistoryHeader;
  AppendLineEnd(out);
  for (const HistoryEntry& e : entries) {
    // The time digits and the direction name never contain a tab or line break, so only the free
    // text needs AppendField.
    out += std::to_string(e.time);
    out.push_back('\t');
    out += DirectionName(e.direction);
    out.push_back('\t');
    AppendField(out, e.text);
    AppendLineEnd(out);
  }
  return out;
}

std::string StudyFileText(const std::vector<StudyWord>& words) {
  std::string out;
  out += kStudyHeader;
  AppendLineEnd(out);
  for (const StudyWord& w : words) {
    out += std::to_string(w.time);
    out.push_back('\t');
    out += StudyDirectionName(w.language);
    out.push_back('\t');
    AppendField(out, w.headword);
    out.push_back('\t');
    AppendField(out, w.translation);
    AppendLineEnd(out);
  }
  return out;
}

std::optional<std::vector<HistoryEntry>> ParseHistoryText(std::string_view text, std::size_t* badLine) {
  std::vector<HistoryEntry> entries;
  const bool ok = ForEachLine(text, kHistoryHeader, badLine, [&](std::string_view line) {
    auto fields = Fields(line, 3);
    if (!fields) return false;
    const auto time = ParseTime((*fields)[0]);
    const auto direction = DirectionOfName((*fields)[1]);
    // A blank text is refused as damage, in line with Record, which never adds a blank text. Only
    // the exact names "auto", "en-id" and "id-en" are accepted as directions.
    if (!time || !direction || TrimView((*fields)[2]).empty()) return false;
    entries.push_back(HistoryEntry{std::move((*fields)[2]), *direction, *time});
    return true;
  });
  if (!ok) return std::nullopt;
  return entries;
}

std::optional<std::vector<StudyWord>> ParseStudyText(std::string_view text, std::size_t* badLine) {
  std::vector<StudyWord> words;
  const bool ok = ForEachLine(text, kStudyHeader, badLine, [&](std::string_view line) {
    auto fields = Fields(line, 4);
    if (!fields) return false;
    const auto time = ParseTime((*fields)[0]);
    const auto language = StudyLanguageOfName((*fields)[1]);
    // Only the headword must be non-blank; an empty translation field is kept as it is.
    if (!time || !language || TrimView((*fields)[2]).empty()) return false;
    words.push_back(StudyWord{std::move((*fields)[2]), *language, std::move((*fields)[3]), *time});
    return true;
  });
  if (!ok) return std::nullopt;
  return words;
}

namespace {

// Renames `path` to the first free PATH.damaged, PATH.damaged-2, ...
bool SetAside(const std::filesystem::path& path, std::filesystem::path& to, std::error_code& error) {
  // Tries .damaged, then .damaged-2 up to .damaged-999. symlink_status makes a dangling symlink
  // count as taken, and a name whose check fails with any other error is skipped as well.
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path candidate = path;
    candidate += std::string(kSetAsideSuffix) + (n == 1 ? std::string() : "-" + std::to_string(n));
    std::error_code ec;
    if (std::filesystem::symlink_status(candidate, ec).type() != std::filesystem::file_type::not_found)
      continue;
    std::filesystem::rename(path, candidate, error);
    if (error) return false;
    to = candidate;
    return true;
  }
  // When all 999 names are taken, file_exists is reported, and the caller then marks the file
  // Unreadable.
  error = std::make_error_code(std::errc::file_exists);
  return false;
}

template <typename Entry, typename Parse>
ListFileLoad<Entry> LoadListFile(const std::filesystem::path& path, std::size_t limit, Parse parse) {
  ListFileLoad<Entry> load;
  std::string text;
  const ReadResult read = ReadFileWithin(path, limit, text);
  // A missing file returns the default load: Absent, with an empty list.
  if (read.outcome == ReadOutcome::Missing) return load;
  // TooLarge is deliberately not handled here. It falls through to be set aside like damage, with
  // badLine still 0, which ListFileProblemStatus shows as "(too large)".
  if (read.outcome == ReadOutcome::Failed && read.failure != ReadFailure::TooLarge) {
    // A directory, a device or a file the system will not give: nothing
    // of it is touched.
    load.status = ListFileStatus::Unreadable;
    // A non-regular file reports invalid_argument; otherwise the read's own error is used, or
    // io_error when the read gave none. In this branch `error` is therefore always set.
    load.error = read.failure == ReadFailure::NotRegularFile
                     ? std::make_error_code(std::errc::invalid_argument)
                 : read.error ? read.error
                              : std::make_error_code(std::errc::io_error);
    return load;
  }
  if (read.outcome == ReadOutcome::Read) {
    // On failure, parse writes the failing line into load.badLine. On success the field is
    // cleared, so a Read load never carries a line number.
    if (auto entries = parse(text, &load.badLine)) {
      load.status = ListFileStatus::Read;
      load.entries = std::move(*entries);
      load.badLine = 0;
      return load;
    }
  }
  // Reached for a parse failure or a file over the limit.
  load.damaged = true;
  // If the rename fails, the load becomes Unreadable with damaged still true, which lets
  // ListFileProblemStatus tell "cannot be set aside" apart from "cannot be read".
  if (SetAside(path, load.setAsideAs, load.error)) {
    load.status = ListFileStatus::SetAside;
  } else {
    load.status = ListFileStatus::Unreadable;
  }
  return load;
}

}  // namespace

ListFileLoad<HistoryEntry> LoadHistoryFile(const std::filesystem::path& dir) {
  return LoadListFile<HistoryEntry>(
      dir / kHistoryFileName, kHistoryFileLimit,
      [](std::string_view t, std::size_t* bad) { return ParseHistoryText(t, bad); });
}

ListFileLoad<StudyWord> LoadStudyFile(const std::filesystem::path& dir) {
  return LoadListFile<StudyWord>(dir / kStudyFileName, kStudyFileLimit,
                                 [](std::string_view t, std::size_t* bad) { return ParseStudyText(t, bad); });
}

template <typename Entry>
std::string ListFileProblemStatus(std::string_view fileName, const ListFileLoad<Entry>& load) {
  const std::string name(fileName);
  switch (load.status) {
    case ListFileStatus::Absent:
    case ListFileStatus::Read:
      return {};
    case ListFileStatus::SetAside:
      return " " + name + " was damaged" +
             (load.badLine != 0 ? " (line " + std::to_string(load.badLine) + ")"
                                : std::string(" (too large)")) +
             ": set aside as " + load.setAsideAs.filename().string();
    case ListFileStatus::Unreadable:
      if (load.damaged) {
        return " " + name + " is damaged and cannot be set aside" +
               (load.error ? " (" + load.error.message() + ")" : std::string()) + ": left alone, not saved";
      }
      return " " + name + " cannot be read" +
             (load.error ? " (" + load.error.message() + ")" : std::string()) + ": left alone, not saved";
  }
  // Only reached with a value outside the four enumerators.
  return {};
}

// Explicit instantiations for the two entry types, since the template's body is only in this file.
template std::string ListFileProblemStatus(std::string_view, const ListFileLoad<HistoryEntry>&);
template std::string ListFileProblemStatus(std::string_view, const ListFileLoad<StudyWord>&);

bool SaveListFile(const std::filesystem::path& dir, std::string_view name, std::string_view text,
                  MissingDirectory missing, std::error_code& error) {
  // The directory is made only when Create is asked for; otherwise a missing `dir` is left for the
  // write to fail on.
  if (missing == MissingDirectory::Create && !CreateMissingDirectories(dir, error)) return false;
  return WriteFileAtomically(dir / std::string(name), text, error);
}

}  // namespace lexra
