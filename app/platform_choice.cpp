/*
 * Chooses the Qt platform from a snapshot of four environment variables, taken by
 * CurrentPlatformEnvironment, so that PreferredQtPlatform's rule can be checked against any given
 * environment.
 */
#include "app/platform_choice.h"

#include <cstdlib>

namespace lexra {
namespace {

bool IsSet(const std::optional<std::string>& value) { return value && !value->empty(); }

std::optional<std::string> Get(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

std::optional<std::string> PreferredQtPlatform(const PlatformEnvironment& env) {
  if (IsSet(env.qtQpaPlatform)) return std::nullopt;
  // A non-empty WAYLAND_DISPLAY or a session type of exactly "wayland" marks Wayland, and an empty
  // DISPLAY counts as no X server.
  const bool wayland = IsSet(env.waylandDisplay) || (env.xdgSessionType && *env.xdgSessionType == "wayland");
  if (!wayland || !IsSet(env.display)) return std::nullopt;
  return std::string("xcb");
}

PlatformEnvironment CurrentPlatformEnvironment() {
  return {Get("QT_QPA_PLATFORM"), Get("WAYLAND_DISPLAY"), Get("XDG_SESSION_TYPE"), Get("DISPLAY")};
}

}  // namespace lexra
