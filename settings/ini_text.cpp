#include "settings/ini_text.h"

#include <algorithm>
#include <cstdint>

#include "data/charset.h"

namespace lexra {
namespace {

struct IniLine {
  std::size_t begin;  // first byte of the line
  std::size_t end;    // one past its last byte, before the line break
  std::size_t next;   // first byte of the following line
};

// Returns the line starting at `pos` (pos < content.size()).
IniLine LineAt(std::string_view content, std::size_t pos) noexcept {
  std::size_t end = content.find_first_of("\r\n", pos);
  if (end == std::string_view::npos) return {pos, content.size(), content.size()};
  std::size_t next = end + 1;
  if (content[end] == '\r' && next < content.size() && content[next] == '\n') ++next;
  return {pos, end, next};
}

// The section name of a section line (trimmed text starting with "[").
std::string_view SectionName(std::string_view trimmed) noexcept {
  std::string_view name = trimmed.substr(1);
  return TrimView(name.substr(0, name.find(']')));
}

bool IsBlank(unsigned char c) noexcept { return c <= 32; }

// Where one scan of the file found things for `section` / `key`.
struct IniScan {
  bool section_found = false;
  std::size_t insert_at = 0;        // after the section's last non-blank line
  bool insert_needs_break = false;  // that line is the file's last and has no break
  bool key_found = false;
  IniLine key_line{};
  std::size_t value_begin = 0;  // first byte of the value (after "=" and blanks)
  std::string_view value;       // trimmed
};

IniScan Scan(std::string_view content, std::string_view section, std::string_view key) {
  IniScan scan;
  bool inside = false;
  for (std::size_t pos = 0; pos < content.size();) {
    const IniLine line = LineAt(content, pos);
    pos = line.next;
    const std::string_view text = content.substr(line.begin, line.end - line.begin);
    const std::string_view trimmed = TrimView(text);
    if (!trimmed.empty() && trimmed.front() == '[') {
      if (inside) break;  // the first section of the name ends here
      if (!scan.section_found && EqualFoldedAZ(SectionName(trimmed), section)) {
        inside = scan.section_found = true;
        scan.insert_at = line.next;
        scan.insert_needs_break = line.next == line.end;
      }
      continue;
    }
    if (!inside || trimmed.empty()) continue;
    scan.insert_at = line.next;
    scan.insert_needs_break = line.next == line.end;
    if (trimmed.front() == ';') continue;
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) continue;
    if (!EqualFoldedAZ(TrimView(text.substr(0, eq)), key)) continue;
    scan.key_found = true;
    scan.key_line = line;
    std::size_t v = line.begin + eq + 1;
    while (v < line.end && IsBlank(static_cast<unsigned char>(content[v]))) ++v;
    scan.value_begin = v;
    scan.value = TrimView(content.substr(v, line.end - v));
    return scan;
  }
  return scan;
}

// The line break the file already uses; CR LF for a file without one.
std::string_view LineBreakOf(std::string_view content) noexcept {
  const std::size_t at = content.find_first_of("\r\n");
  if (at == std::string_view::npos) return "\r\n";
  if (content[at] == '\n') return "\n";
  if (at + 1 < content.size() && content[at + 1] == '\n') return "\r\n";
  return "\r";
}

}  // namespace

std::optional<std::string_view> FindIniValue(std::string_view content, std::string_view section,
                                             std::string_view key) {
  const IniScan scan = Scan(content, section, key);
  if (!scan.key_found) return std::nullopt;
  return scan.value;
}

std::string SetIniValue(std::string_view content, std::string_view section, std::string_view key,
                        std::string_view value) {
  const IniScan scan = Scan(content, section, key);
  const std::string_view brk = LineBreakOf(content);
  std::string out;
  if (scan.key_found) {
    if (scan.value == value) return std::string(content);
    out.reserve(content.size() + value.size());
    out.append(content.substr(0, scan.value_begin));
    out.append(value);
    out.append(content.substr(scan.key_line.end));
    return out;
  }
  std::string key_line;
  key_line.append(key).append("=").append(value).append(brk);
  if (scan.section_found) {
    // A lone CR right before an LF would join the two into one break and
    // swallow the empty line the LF ends.
    if (brk == "\r" && scan.insert_at < content.size() && content[scan.insert_at] == '\n') {
      key_line.append("\n");
    }
    out.reserve(content.size() + key_line.size() + brk.size());
    out.append(content.substr(0, scan.insert_at));
    if (scan.insert_needs_break) out.append(brk);
    out.append(key_line);
    out.append(content.substr(scan.insert_at));
    return out;
  }
  out.reserve(content.size() + section.size() + key_line.size() + 3 * brk.size() + 2);
  out.append(content);
  if (!content.empty()) {
    const char last = content.back();
    if (last != '\r' && last != '\n') out.append(brk);
    // Keep a blank line between the last section and the new one.
    std::size_t last_line = 0;
    for (std::size_t pos = 0; pos < content.size();) {
      const IniLine line = LineAt(content, pos);
      last_line = line.begin;
      pos = line.next;
    }
    const IniLine line = LineAt(content, last_line);
    if (!TrimView(content.substr(line.begin, line.end - line.begin)).empty()) out.append(brk);
  }
  out.append("[").append(section).append("]").append(brk);
  out.append(key_line);
  return out;
}

std::int64_t ParseSignedDecimal(std::string_view text) noexcept {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // The magnitude stops growing at one past the largest 64-bit value, so
  // that a negative number reaches the smallest one exactly.
  constexpr std::uint64_t kCeiling = std::uint64_t{1} << 63;
  std::uint64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const auto digit = static_cast<std::uint64_t>(text[i] - '0');
    magnitude = magnitude > (kCeiling - digit) / 10 ? kCeiling : magnitude * 10 + digit;
  }
  if (negative) return magnitude == kCeiling ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
  return magnitude >= kCeiling ? INT64_MAX : static_cast<std::int64_t>(magnitude);
}

std::int64_t ParseProfileNumber(std::string_view text) noexcept {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(static_cast<unsigned char>(text[i]))) ++i;
  return ParseSignedDecimal(text.substr(i));
}

std::uint32_t ParseProfileInteger(std::string_view text) noexcept {
  const std::int64_t number = std::clamp<std::int64_t>(ParseProfileNumber(text), INT32_MIN, UINT32_MAX);
  return static_cast<std::uint32_t>(number);  // modulo 2^32: two's complement for a negative number
}

}  // namespace lexra
