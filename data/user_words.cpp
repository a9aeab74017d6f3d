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

namespace {

inline unsigned char FoldAZ(char c) noexcept {
  const auto u = static_cast<unsigned char>(c);
  return static_cast<unsigned>(u - 'A') < 26u ? static_cast<unsigned char>(u | 0x20) : u;
}

// FNV-1a over the A-Z-folded bytes: names that compare equal folded hash
// alike.
std::uint64_t FoldedHash(std::string_view name) noexcept {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : name) {
    h ^= FoldAZ(c);
    h *= 1099511628211ull;
  }
  return h;
}

// EqualFoldedAZ, inline for the index's inner loops.
inline bool SameFolded(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAZ(a[i]) != FoldAZ(b[i])) return false;
  }
  return true;
}

}  // namespace

UserWordList::UserWordList(std::string text) : text_(std::move(text)) {
  text_.resize(UpToNul(text_).size());
  ForEachLine(text_, [&](std::size_t begin, std::size_t size) {
    const std::size_t eq = std::string_view(text_).substr(begin, size).find('=');
    lines_.push_back({begin, size, eq == std::string_view::npos ? size : eq, kNone});
  });
}

void UserWordList::BuildIndex() const noexcept {
  indexed_ = true;
  // A file too large for 32-bit slots (far beyond anything typed by hand)
  // keeps no index and is answered by scanning.
  if (lines_.empty() || lines_.size() >= 0xFFFFFFFFu) return;
  std::size_t size = 16;
  while (size < 2 * lines_.size()) size *= 2;
  try {
    slots_.assign(size, 0);
  } catch (const std::bad_alloc&) {
    slots_ = {};
    return;
  }
  const std::size_t mask = size - 1;
  // First pass: the first line of each folded name among the lines that
  // hold "=" (only those can answer; an empty name never does), which also
  // answers for every such line of that name.
  bool lineWithoutEquals = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    Line& line = lines_[i];
    if (line.nameSize == line.size) lineWithoutEquals = true;
    if (line.nameSize == line.size || line.nameSize == 0) continue;
    const std::string_view name = NameAt(i);
    for (std::size_t s = FoldedHash(name) & mask;; s = (s + 1) & mask) {
      if (slots_[s] == 0) {
        slots_[s] = static_cast<std::uint32_t>(i + 1);
        line.answer = i;
        break;
      }
      if (SameFolded(NameAt(slots_[s] - 1), name)) {  // an earlier line has it
        line.answer = slots_[s] - 1;
        break;
      }
    }
  }
  // Second pass: a line without "=" is answered by the first line with one
  // of its name, which may come later.
  if (!lineWithoutEquals) return;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    Line& line = lines_[i];
    if (line.nameSize == line.size && line.nameSize != 0) line.answer = FirstLineNamed(NameAt(i));
  }
}

std::size_t UserWordList::FirstLineNamed(std::string_view name) const noexcept {
  if (!indexed_) BuildIndex();
  if (slots_.empty()) return kNone;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t s = FoldedHash(name) & mask; slots_[s] != 0; s = (s + 1) & mask) {
    const std::size_t line = slots_[s] - 1;
    if (SameFolded(NameAt(line), name)) return line;
  }
  return kNone;
}

std::string_view UserWordList::LineAt(std::size_t i) const noexcept {
  return std::string_view(text_).substr(lines_[i].begin, lines_[i].size);
}

std::string_view UserWordList::NameAt(std::size_t i) const noexcept {
  return std::string_view(text_).substr(lines_[i].begin, lines_[i].nameSize);
}

std::string_view UserWordList::ValueAt(std::size_t i) const noexcept {
  return LineAt(i).substr(lines_[i].nameSize + 1);
}

std::size_t UserWordList::Count() const noexcept { return lines_.size(); }

std::string_view UserWordList::NameOfLine(std::size_t i) const noexcept {
  if (i >= lines_.size()) return {};
  return NameAt(i);
}

std::string_view UserWordList::ValueOfName(std::string_view name) const noexcept {
  if (name.empty()) return {};
  if (!indexed_) BuildIndex();
  if (name.find('=') == std::string_view::npos && !slots_.empty()) {
    // A name without "=" matches exactly the lines whose own name it is.
    const std::size_t line = FirstLineNamed(name);
    return line == kNone ? std::string_view() : ValueAt(line);
  }
  // A name with "=" in it (never one of NameOfLine's) can match a line
  // across its first "=": such a name is looked for from the top.
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string_view line = LineAt(i);
    if (line.size() > name.size() && line[name.size()] == '=' &&
        EqualFoldedAZ(line.substr(0, name.size()), name)) {
      return line.substr(name.size() + 1);
    }
  }
  return {};
}

std::string_view UserWordList::ValueOfLine(std::size_t i) const noexcept {
  if (i >= lines_.size()) return {};
  if (!indexed_) BuildIndex();
  if (slots_.empty()) return ValueOfName(NameAt(i));
  const std::size_t answer = lines_[i].answer;
  return answer == kNone ? std::string_view() : ValueAt(answer);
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

bool SaveUserWordText(UserWordKind kind, std::string_view text, const std::filesystem::path& dir,
                      MissingDirectory missing, std::error_code& error) {
  if (missing == MissingDirectory::Create && !CreateMissingDirectories(dir, error)) return false;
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
