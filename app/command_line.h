// lexra's command line, read before Qt starts. Standard C++ only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/platform_choice.h"
#include "data/file_locations.h"

namespace lexra {

struct LexraCommandLine {
  bool help = false;
  // --version: print the program's version and licence and exit.
  bool version = false;
  // --new-instance: a window of its own, neither asking nor serving others.
  bool newInstance = false;
  // --status: print the running window's status line and exit.
  bool status = false;
  std::optional<std::filesystem::path> dataDir;
  // The WORDs, looked up joined by spaces (empty: none).
  std::vector<std::string> words;
  // Qt's own "-platform NAME", when given.
  std::optional<std::string> platform;
  // Bad usage, with the reason; empty when the line is fine.
  std::string problem;
};

// Reads `args` (without the program's name). Options of Qt itself start
// with one dash ("-platform xcb", "-style fusion") and are left to Qt;
// everything after "--" is a word.
LexraCommandLine ParseLexraCommandLine(std::vector<std::string> args);

inline constexpr const char* kLexraUsage =
    "usage: lexra [--new-instance] [--data-dir DIR] [WORD...]\n"
    "       lexra --status\n"
    "Opens the Lexra dictionary window. When one is already open on this display,\n"
    "brings it to the front instead, and looks WORD up there.\n"
    "  --new-instance    open a window of its own even when one is open\n"
    "  --data-dir DIR    every file in DIR (portable mode)\n"
    "  --status          print the open window's status line (exit 1 if none)\n"
    "  --help            print this help\n"
    "  --version         print the version and licence\n"
    "Files: portable mode when the current directory holds DataEn.dat, DataId.dat or\n"
    "DataPr.dat; otherwise the dictionaries come from $XDG_DATA_DIRS/lexra, your words\n"
    "are kept in $XDG_DATA_HOME/lexra and Lexra.ini in $XDG_CONFIG_HOME/lexra.\n";

// Why no window can be shown, as one line for the terminal, or nullopt when
// a display is at hand: the platform Qt will use (`platformArg`, else
// QT_QPA_PLATFORM, else Qt's own choice among xcb and wayland) needs DISPLAY
// (xcb) or WAYLAND_DISPLAY (wayland) and it is unset. Platforms that need
// neither (offscreen, vnc, eglfs...) count as usable.
std::optional<std::string> NoDisplayProblem(const PlatformEnvironment& env,
                                            const std::optional<std::string>& platformArg);

// The line printed when Qt itself finds the display unusable.
inline constexpr const char* kDisplayUnusable =
    "lexra: cannot open the display; lexra-lookup WORD answers in a terminal";

}  // namespace lexra
