#include "data/user_words.h"

#include <algorithm>
#include <new>

#include "data/atomic_file.h"
#include "data/charset.h"
#include "data/file_io.h"

namespace lexra {
namespace {

// The text ends at its first NUL byte.
std::string_view UpToNul(std::string_view text) noexcept {
  const std::size_t nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

// Calls `each(begin, size)` for every line of `text` (already cut at NUL): a
// line ends at CR, one LF right after that CR belongs to the break, a lone
// LF is ordinary text, and a break at the very end opens no further line.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t cr = text.find('\r', pos);
    if (cr == std::string_view::npos) {
      each(pos, text.size() - pos);
      return;
    }
    each(pos, cr - pos);
    pos = cr + 1;
    if (pos < text.size() && text[pos] == '\n') ++pos;
  }
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  text = UpToNul(text);
  std::vector<std::string_view> lines;
  ForEachLine(text, [&](std::size_t begin, std::size_t size) { lines.push_back(text.substr(begin, size)); });
  return lines;
}

// The whole file; a file that is missing, cannot be read or does not fit
// in memory reads as empty.
std::string ReadUserWordFile(UserWordKind kind, const std::filesystem::path& dir) {
  std::string text;
  ReadWholeFile(dir / UserWordFileName(kind), text);
  return text;
}

}  // namespace

const char* UserWordFileName(UserWordKind kind) noexcept {
  switch (kind) {
    case UserWordKind::English:
      return "Lexra_en.dat";
    case UserWordKind::Indonesian:
      return "Lexra_id.dat";
    case UserWordKind::Phrase:
      return "Lexra_phrase.dat";
  }
  return "Lexra_en.dat";
}

UserWordList::UserWordList(std::string text) : text_(std::move(text)) {
  text_.resize(UpToNul(text_).size());
  ForEachLine(text_, [&](std::size_t begin, std::size_t size) { lines_.push_back({begin, size}); });
}

std::string_view UserWordList::LineAt(std::size_t i) const noexcept {
  return std::string_view(text_).substr(lines_[i].begin, lines_[i].size);
}

std::size_t UserWordList::Count() const noexcept { return lines_.size(); }

std::string_view UserWordList::NameOfLine(std::size_t i) const noexcept {
  if (i >= lines_.size()) return {};
  const std::string_view line = LineAt(i);
  return line.substr(0, line.find('='));
}

std::string_view UserWordList::ValueOfName(std::string_view name) const noexcept {
  if (name.empty()) return {};
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string_view line = LineAt(i);
    if (line.size() > name.size() && line[name.size()] == '=' &&
        EqualFoldedAZ(line.substr(0, name.size()), name)) {
      return line.substr(name.size() + 1);
    }
  }
  return {};
}

UserWordList LoadUserWordList(UserWordKind kind, const std::filesystem::path& dir) {
  try {
    return UserWordList(ReadUserWordFile(kind, dir));
  } catch (const std::bad_alloc&) {
    // The text fitted but its line table did not.
    return UserWordList();
  }
}

std::string LoadUserWordText(UserWordKind kind, const std::filesystem::path& dir) {
  std::string text = ReadUserWordFile(kind, dir);
  text.resize(UpToNul(text).size());
  return text;
}

std::size_t CheckUserWordText(std::string_view text) {
  std::size_t number = 0;
  for (const std::string_view line : SplitLines(text)) {
    if (TrimView(line).empty()) continue;
    ++number;
    if (line.find('=') == std::string_view::npos) return number;
  }
  return 0;
}

bool SaveUserWordText(UserWordKind kind, std::string_view text, const std::filesystem::path& dir) {
  // The old file is replaced only once the new content is safely on disk, so a
  // crash or a full disk halfway through never costs the user his words.
  return WriteFileAtomically(dir / UserWordFileName(kind), text);
}

bool SaveUserWordText(UserWordKind kind, std::string_view text, const std::filesystem::path& dir,
                      std::error_code& error) {
  return WriteFileAtomically(dir / UserWordFileName(kind), text, error);
}

std::string SortUserWordText(std::string_view text) {
  std::vector<std::string_view> lines = SplitLines(text);
  // std::char_traits<char> compares bytes as unsigned char, and a prefix
  // sorts before the longer line: exactly the byte order wanted here.
  std::sort(lines.begin(), lines.end());
  std::string sorted;
  std::size_t size = 0;
  for (const std::string_view line : lines) size += line.size() + 2;
  sorted.reserve(size);
  for (const std::string_view line : lines) {
    sorted.append(line);
    sorted.append("\r\n");
  }
  return sorted;
}

}  // namespace lexra
