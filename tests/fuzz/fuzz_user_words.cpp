// Fuzzes the reading, checking and sorting of user word texts against a
// plain reference split, over arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "data/charset.h"
#include "data/user_words.h"

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

// The line rule written out the long way: NUL ends the text, CR ends a line,
// one LF after a CR belongs to the break.
std::vector<std::string> ReferenceLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string current;
  bool open = false;
  for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
    if (text[i] == '\r') {
      lines.push_back(current);
      current.clear();
      open = false;
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      current += text[i];
      open = true;
    }
  }
  if (open) lines.push_back(current);
  return lines;
}

bool FoldedPrefix(const std::string& line, std::string_view name) {
  if (line.size() <= name.size() || line[name.size()] != '=') return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (lexra::LowerAZ(static_cast<unsigned char>(line[i])) !=
        lexra::LowerAZ(static_cast<unsigned char>(name[i])))
      return false;
  }
  return true;
}

std::string_view ReferenceValue(const std::vector<std::string>& lines, std::string_view name) {
  if (name.empty()) return {};
  for (const std::string& line : lines) {
    if (FoldedPrefix(line, name)) return std::string_view(line).substr(name.size() + 1);
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = ReferenceLines(text);

  const lexra::UserWordList list(text);
  Require(list.Count() == lines.size());
  for (std::size_t i = 0; i < lines.size() && i < 64; ++i) {
    const std::string_view name = list.NameOfLine(i);
    Require(name == std::string_view(lines[i]).substr(0, lines[i].find('=')));
    Require(list.ValueOfName(name) == ReferenceValue(lines, name));
    Require(list.ValueOfLine(i) == ReferenceValue(lines, name));
    // A name in other letter case (A-Z only) finds the same line.
    const std::string lower = lexra::LowerAZ(name);
    Require(list.ValueOfName(lower) == ReferenceValue(lines, lower));
    // So does a name that reaches across the line's first "=".
    const std::string_view across = std::string_view(lines[i]).substr(0, lines[i].rfind('='));
    Require(list.ValueOfName(across) == ReferenceValue(lines, across));
  }
  Require(list.ValueOfLine(lines.size()).empty());
  Require(list.NameOfLine(lines.size()).empty());

  // The check reports the first non-blank line without "=", counted among non-blank lines.
  const std::size_t check = lexra::CheckUserWordText(text);
  std::size_t non_blank = 0;
  std::size_t expected = 0;
  for (const std::string& line : lines) {
    if (lexra::TrimView(line).empty()) continue;
    ++non_blank;
    if (line.find('=') == std::string::npos) {
      expected = non_blank;
      break;
    }
  }
  Require(check == expected);

  // Sorting keeps every line, orders them, and is stable under a second sort.
  const std::string sorted = lexra::SortUserWordText(text);
  const std::vector<std::string> sorted_lines = ReferenceLines(sorted);
  Require(sorted_lines.size() == lines.size());
  for (std::size_t i = 1; i < sorted_lines.size(); ++i) {
    Require(std::string_view(sorted_lines[i - 1]) <= std::string_view(sorted_lines[i]));
  }
  Require(lexra::SortUserWordText(sorted) == sorted);
  Require((lexra::CheckUserWordText(sorted) == 0) == (check == 0));
  std::size_t bytes = 0;
  for (const std::string& line : lines) bytes += line.size() + 2;
  Require(sorted.size() == bytes);
  return 0;
}
