/*
 * Parses the "HotKey" option into an X modifier mask and a keysym, and helps grab and recognise
 * that combination. ParseHotKey trims the text, splits it on '+' (with a special case for the plus
 * key), and maps each part before the last to a modifier bit with ModifierOf and the last part to
 * a keysym with KeysymOf. The first part that fails sets the problem and leaves the key empty.
 * HotKeyGrabMasks and HotKeyStateMatches work on the resulting modifier mask and keep no state.
 */
#include "app/hot_key.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace lexra {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // Each byte goes through unsigned char because tolower is undefined for negative values other
  // than EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Every byte up to and including the space counts as a blank, so tabs, newlines and other control
// bytes around a part are dropped too.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

std::optional<std::uint16_t> ModifierOf(const std::string& name) {
  if (name == "ctrl" || name == "control") return kControlMask;
  if (name == "alt") return kMod1Mask;
  if (name == "shift") return kShiftMask;
  if (name == "super" || name == "win" || name == "meta") return kMod4Mask;
  return std::nullopt;
}

std::optional<std::uint32_t> KeysymOf(std::string_view key) {
  // A single character is always taken as itself, so "F" is the letter f and never a key name;
  // only names of two or more characters are matched case-free against the lists below.
  if (key.size() == 1) {
    const auto c = static_cast<unsigned char>(key.front());
    // Printable ASCII keysyms are the characters' codes; letters are named
    // by their lower-case keysym.
    if (c > ' ' && c < 0x7F) return static_cast<std::uint32_t>(std::tolower(c));
    return std::nullopt;
  }
  const std::string name = Lower(key);
  // F-keys need 2 or 3 characters with no leading zero, so "F0" and "F01" fall through to the
  // table and are refused; "F12" gives the base plus 11, and "F36" is out of range.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' &&
      std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; }) && name[1] != '0') {
    const int n = std::stoi(name.substr(1));
    if (n >= 1 && n <= 35) return 0xFFBEu + static_cast<std::uint32_t>(n - 1);
    return std::nullopt;
  }
  static constexpr std::pair<std::string_view, std::uint32_t> kNamed[] = {
      {"space", 0x20},       {"tab", 0xFF09},      {"return", 0xFF0D},   {"enter", 0xFF0D},  {"escape", 0xFF1B},
      {"esc", 0xFF1B},       {"backspace", 0xFF08}, {"insert", 0xFF63},  {"delete", 0xFFFF}, {"del", 0xFFFF},
      {"home", 0xFF50},      {"end", 0xFF57},      {"pageup", 0xFF55},   {"pgup", 0xFF55},   {"pagedown", 0xFF56},
      {"pgdown", 0xFF56},    {"left", 0xFF51},     {"up", 0xFF52},       {"right", 0xFF53},  {"down", 0xFF54},
      {"pause", 0xFF13},     {"print", 0xFF61},
  };
  for (const auto& [n, sym] : kNamed) {
    if (n == name) return sym;
  }
  return std::nullopt;
}

}  // namespace

HotKeyParse ParseHotKey(std::string_view text) {
  HotKeyParse result;
  text = TrimBlanks(text);
  if (text.empty()) return result;
  // Split on "+"; a "+" at the very end, after another, is the plus key.
  std::vector<std::string_view> parts;
  std::string_view rest = text;
  std::string_view plusKey;
  // Only a lone "+" or a trailing "++" yields the plus key: "Ctrl++" leaves rest "Ctrl" and
  // plusKey "+", giving parts {"Ctrl", "+"}; a lone "+" leaves rest empty, the split is skipped,
  // and parts is just {"+"}.
  if (rest == "+" || (rest.size() >= 2 && rest.substr(rest.size() - 2) == "++")) {
    plusKey = rest.substr(rest.size() - 1);
    rest.remove_suffix(rest.size() >= 2 ? 2 : 1);
  }
  if (!rest.empty() || plusKey.empty()) {
    std::size_t start = 0;
    for (;;) {
      const std::size_t plus = rest.find('+', start);
      // Parts are trimmed one by one, and a leading, trailing or doubled '+' gives an empty part:
      // "Ctrl+" gives {"Ctrl", ""}.
      parts.push_back(TrimBlanks(rest.substr(start, plus == std::string_view::npos ? rest.npos : plus - start)));
      if (plus == std::string_view::npos) break;
      start = plus + 1;
    }
  }
  if (!plusKey.empty()) parts.push_back(plusKey);
  const std::string_view key = parts.back();
  std::uint16_t modifiers = 0;
  // Modifiers are checked before the key, so "Foo+" reports the unknown modifier rather than the
  // missing key; a repeated modifier ORs into the same bit.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const std::optional<std::uint16_t> m = ModifierOf(Lower(parts[i]));
    if (!m) {
      result.problem = parts[i].empty() ? "a modifier is missing" : "no such modifier: " + std::string(parts[i]);
      return result;
    }
    modifiers |= *m;
  }
  if (key.empty()) {
    result.problem = "the key is missing";
    return result;
  }
  const std::optional<std::uint32_t> sym = KeysymOf(key);
  if (!sym) {
    result.problem = "no such key: " + std::string(key);
    return result;
  }
  result.key = HotKey{modifiers, *sym};
  return result;
}

std::array<std::uint16_t, 4> HotKeyGrabMasks(std::uint16_t modifiers, std::uint16_t numLockMask) {
  // Example: Ctrl+Alt (0x0C) with Num Lock on Mod2 (0x10) gives {0x0C, 0x0E, 0x1C, 0x1E}.
  return {modifiers, static_cast<std::uint16_t>(modifiers | kLockMask),
          static_cast<std::uint16_t>(modifiers | numLockMask),
          static_cast<std::uint16_t>(modifiers | kLockMask | numLockMask)};
}

bool HotKeyStateMatches(std::uint16_t state, std::uint16_t modifiers) {
  // Bits outside these four are masked off on both sides, so a press with Caps Lock or Num Lock on
  // still matches, while an extra Shift does not.
  const auto relevant = static_cast<std::uint16_t>(kShiftMask | kControlMask | kMod1Mask | kMod4Mask);
  return (state & relevant) == (modifiers & relevant);
}

}  // namespace lexra
