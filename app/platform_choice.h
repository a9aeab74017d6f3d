// Which Qt platform the program asks for.
#pragma once

#include <optional>
#include <string>

namespace lexra {

// The environment variables the choice reads (nullopt: unset).
struct PlatformEnvironment {
  std::optional<std::string> qtQpaPlatform;   // QT_QPA_PLATFORM
  std::optional<std::string> waylandDisplay;  // WAYLAND_DISPLAY
  std::optional<std::string> xdgSessionType;  // XDG_SESSION_TYPE
  std::optional<std::string> display;         // DISPLAY
};

// On a Wayland desktop a program without the focus cannot read the
// clipboard, keep itself on top or move its borderless window itself, all
// of which work through XWayland. So under Wayland, with an X server at
// hand (DISPLAY set) and no platform chosen by the user (QT_QPA_PLATFORM
// unset or empty), the program runs on "xcb"; the result is the value to put
// into QT_QPA_PLATFORM, nullopt to leave the choice to Qt.
std::optional<std::string> PreferredQtPlatform(const PlatformEnvironment& env);

// The environment of this process.
PlatformEnvironment CurrentPlatformEnvironment();

}  // namespace lexra
