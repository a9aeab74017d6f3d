/*
 * Turns the arguments after the program's name into a LexraCommandLine, and separately checks from
 * the environment whether Qt will find a display. ParseLexraCommandLine first hands the arguments
 * to TakeDataDirOption. It then sorts each remaining argument into a flag, a word or one of Qt's
 * single-dash options, and stops at the first usage problem. NoDisplayProblem works out which
 * platform list Qt would use and tests each name against DISPLAY and WAYLAND_DISPLAY.
 */
#include "app/command_line.h"

#include <array>
#include <string_view>

namespace lexra {
namespace {

// Qt's options that take a value ("-platform xcb").
constexpr std::array<std::string_view, 12> kQtOptionsWithValue = {
    "-platform",        "-platformpluginpath", "-platformtheme", "-plugin",
    "-qwindowgeometry", "-qwindowicon",        "-qwindowtitle",  "-display",
    "-style",           "-stylesheet",         "-geometry",      "-title"};

// An empty variable counts as unset, so DISPLAY= behaves like no DISPLAY at all.
bool IsSet(const std::optional<std::string>& value) { return value && !value->empty(); }

}  // namespace

LexraCommandLine ParseLexraCommandLine(std::vector<std::string> args) {
  LexraCommandLine line;
  std::string problem;
  // Runs before the loop; a problem it reports ends parsing at once, with no flag or word read.
  line.dataDir = TakeDataDirOption(args, problem);
  if (!problem.empty()) {
    line.problem = problem;
    return line;
  }
  bool onlyWords = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Arguments with no leading dash, the lone "-" and the empty string are words, as is
    // everything after "--".
    if (onlyWords || a.empty() || a[0] != '-' || a == "-") {
      line.words.push_back(a);
    } else if (a == "--") {
      onlyWords = true;
    } else if (a == "--help" || a == "-h") {
      line.help = true;
    } else if (a == "--version") {
      line.version = true;
    } else if (a == "--new-instance") {
      line.newInstance = true;
    } else if (a == "--status") {
      line.status = true;
    } else if (a.rfind("--", 0) == 0) {
      line.problem = "unknown option " + a;
      return line;
    } else {
      // One of Qt's options, with its value when it takes one.
      for (const std::string_view option : kQtOptionsWithValue) {
        // A single-dash option not in the table is neither stored nor rejected; one that takes a
        // value consumes the next argument, which is kept only for -platform.
        if (a != option) continue;
        if (i + 1 >= args.size()) {
          line.problem = a + " needs a value";
          return line;
        }
        ++i;
        if (a == "-platform") line.platform = args[i];
        break;
      }
    }
  }
  // Only the problem is set here; the flags and words read earlier stay as parsed.
  if (line.status && (!line.words.empty() || line.newInstance)) line.problem = "--status takes no WORD";
  return line;
}

std::optional<std::string> NoDisplayProblem(const PlatformEnvironment& env,
                                            const std::optional<std::string>& platformArg) {
  const bool x11 = IsSet(env.display);
  const bool wayland = IsSet(env.waylandDisplay);
  const std::string platforms = IsSet(platformArg)         ? *platformArg
                                : IsSet(env.qtQpaPlatform) ? *env.qtQpaPlatform
                                                           : "";
  bool usable = false;
  if (platforms.empty()) {
    usable = x11 || wayland;
  } else {
    // "wayland;xcb" lists fallbacks; "xcb:option" passes options to a plugin.
    for (std::size_t start = 0; start <= platforms.size() && !usable;) {
      std::size_t end = platforms.find(';', start);
      if (end == std::string::npos) end = platforms.size();
      std::string name = platforms.substr(start, end - start);
      name = name.substr(0, name.find(':'));
      if (name == "xcb") {
        usable = x11;
      } else if (name.rfind("wayland", 0) == 0) {
        usable = wayland;
      } else if (!name.empty()) {
        usable = true;
      }
      start = end + 1;
    }
  }
  if (usable) return std::nullopt;
  // WAYLAND_DISPLAY is named in the text only when it is unset.
  return std::string("lexra: no display to open a window on (DISPLAY") +
         (wayland ? "" : " and WAYLAND_DISPLAY") + " unset); lexra-lookup WORD answers in a terminal";
}

}  // namespace lexra
