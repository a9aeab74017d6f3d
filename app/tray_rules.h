// What the tray icon decides without any widget. Standard C++ only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lexra {

// Whether closing the main window hides it in the tray rather than ending
// the program: only with the icon shown and "CloseToTray" on, and never for
// the tray menu's "Quit".
constexpr bool ClosingHidesInTray(bool iconShown, bool closeToTray, bool quitting) noexcept {
  return iconShown && closeToTray && !quitting;
}

// The icon's tooltip: "Lexra", then the last word looked up ("Lexra:
// apple"). The word is Windows-1252 text, at most kTrayToolTipWord bytes of
// it (a longer one is cut and ends with "...").
inline constexpr std::size_t kTrayToolTipWord = 64;
std::string TrayToolTip(std::string_view lastWord);

}  // namespace lexra
