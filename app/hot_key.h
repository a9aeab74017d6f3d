// The global shortcut's key combination, as the "HotKey" option writes it:
// modifiers and one key joined by "+", e.g. "Ctrl+Alt+L", "Super+F12",
// "Ctrl+Shift+Space". Parsed here into what an X server grabs: a modifier
// mask and a keysym. Standard C++ only.
//
// Modifiers (any case): "Ctrl" or "Control", "Alt", "Shift", "Super",
// "Win" or "Meta" (the X Mod4 key). The key (any case): a letter or digit,
// another printable ASCII character, "F1" to "F35", or one of "Space",
// "Tab", "Return" ("Enter"), "Escape" ("Esc"), "Backspace", "Insert",
// "Delete" ("Del"), "Home", "End", "PageUp" ("PgUp"), "PageDown"
// ("PgDown"), "Left", "Up", "Right", "Down", "Pause", "Print". Blanks
// around the parts are ignored; "Ctrl++" is Ctrl with the plus key.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lexra {

// The option's value when "Lexra.ini" has no "HotKey".
inline constexpr std::string_view kDefaultHotKey = "Ctrl+Alt+L";

// X11 modifier masks (the core protocol's KeyButMask bits).
inline constexpr std::uint16_t kShiftMask = 1u << 0;
inline constexpr std::uint16_t kLockMask = 1u << 1;  // Caps Lock
inline constexpr std::uint16_t kControlMask = 1u << 2;
inline constexpr std::uint16_t kMod1Mask = 1u << 3;  // Alt
inline constexpr std::uint16_t kMod2Mask = 1u << 4;  // usually Num Lock
inline constexpr std::uint16_t kMod4Mask = 1u << 6;  // Super

struct HotKey {
  std::uint16_t modifiers = 0;  // a combination of the masks above
  std::uint32_t keysym = 0;     // the X keysym of the key (lower case for letters)
  bool operator==(const HotKey&) const = default;
};

struct HotKeyParse {
  // The combination; none for an empty option or one that could not be read.
  std::optional<HotKey> key;
  // Why the text could not be read ("no such key: Foo"); empty when it was,
  // or when it was empty (no shortcut wanted).
  std::string problem;
};

HotKeyParse ParseHotKey(std::string_view text);

// The modifier masks to grab `modifiers` with, so that the combination
// works whatever the state of Caps Lock and Num Lock (`numLockMask`, the
// modifier Num Lock is mapped to; 0 when it has none): the mask alone, with
// Caps Lock, with Num Lock, with both. Without a Num Lock modifier the last
// two repeat the first two.
std::array<std::uint16_t, 4> HotKeyGrabMasks(std::uint16_t modifiers, std::uint16_t numLockMask);

// Whether a key press in `state` (the event's modifier state) is the
// combination `modifiers`: Shift, Ctrl, Alt and Super as given, the
// locks and every other modifier aside.
bool HotKeyStateMatches(std::uint16_t state, std::uint16_t modifiers);

}  // namespace lexra
