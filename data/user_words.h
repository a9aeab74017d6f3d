// The user's own word files: "the_word=the_translation_of_word", one a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "data/file_locations.h"

namespace lexra {

enum class UserWordKind { English, Indonesian, Phrase };

// "Lexra_en.dat", "Lexra_id.dat", "Lexra_phrase.dat".
const char* UserWordFileName(UserWordKind kind) noexcept;

// The lines of one file, in file order, read whole for one search.
//
// The first ValueOfName or ValueOfLine builds, in one pass over the lines,
// an index of the first line of each A-Z-folded name, so they answer in
// constant time (on average) instead of scanning from the top: a lookup or
// a phrase search over the whole file stays linear in its size. The index
// is built inside const calls, so a list is used by one thread at a time.
class UserWordList {
 public:
  UserWordList() = default;
  // Splits `text` into lines (text ends at its first NUL; a line ends at CR,
  // one LF right after the CR belongs to the break, a lone LF is text).
  explicit UserWordList(std::string text);

  // Number of lines, empty lines included.
  std::size_t Count() const noexcept;
  // The characters of line i before its first "="; the whole line without one.
  std::string_view NameOfLine(std::size_t i) const noexcept;
  // Empty for an empty name; else the rest of the first line that starts
  // with name + "=" (A-Z folded), empty when no line does.
  std::string_view ValueOfName(std::string_view name) const noexcept;
  // ValueOfName(NameOfLine(i)): the translation the first line of line i's
  // name gives (empty beyond the last line).
  std::string_view ValueOfLine(std::size_t i) const noexcept;

 private:
  struct Line {
    std::size_t begin;
    std::size_t size;
    std::size_t nameSize;  // bytes before the first "=", or size without one
    std::size_t answer;    // the line whose value ValueOfLine(i) gives, or kNone
  };
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  std::string_view LineAt(std::size_t i) const noexcept;
  std::string_view NameAt(std::size_t i) const noexcept;
  std::string_view ValueAt(std::size_t i) const noexcept;
  // The first line with "=" whose name equals `name` A-Z folded, or kNone.
  std::size_t FirstLineNamed(std::string_view name) const noexcept;
  // May fail to allocate: then the list keeps no index and scans instead.
  void BuildIndex() const noexcept;

  // Offsets, not views, so that copies and moves of a short text (whose
  // bytes live inside the string object) stay valid.
  std::string text_;
  mutable std::vector<Line> lines_;  // `answer` is filled by BuildIndex
  // Open addressing over the lines that hold "=", one slot per folded name
  // (line index + 1; 0 is empty); a power of two in size.
  mutable std::vector<std::uint32_t> slots_;
  mutable bool indexed_ = false;
};

// All file functions resolve the file name against `dir`; the program
// passes its current working directory.
// A missing, unreadable or too large file reads as empty.
UserWordList LoadUserWordList(UserWordKind kind, const std::filesystem::path& dir = ".");
// The text up to its first NUL byte, the end of the text in every reader.
std::string LoadUserWordText(UserWordKind kind, const std::filesystem::path& dir = ".");
// 0 when every non-blank line holds a "="; else the number of the first
// non-blank line without one, counting non-blank lines from 1.
std::size_t CheckUserWordText(std::string_view text);
// Writes `text` byte for byte as the file's whole content, atomically:
// on failure it returns false and the old file is untouched.
bool SaveUserWordText(UserWordKind kind, std::string_view text, const std::filesystem::path& dir = ".");
// The same, and on failure sets `error` to the reason (cleared on success).
bool SaveUserWordText(UserWordKind kind, std::string_view text, const std::filesystem::path& dir,
                      std::error_code& error);
// The same; with MissingDirectory::Create a missing `dir` is made first
// (mode 0700), as the per-user directory of an installed program is.
bool SaveUserWordText(UserWordKind kind, std::string_view text, const std::filesystem::path& dir,
                      MissingDirectory missing, std::error_code& error);
// The lines in unsigned byte order, each followed by CR LF.
std::string SortUserWordText(std::string_view text);

}  // namespace lexra
