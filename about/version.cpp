#include "about/version.h"

#ifndef LEXRA_PROJECT_VERSION
#error "LEXRA_PROJECT_VERSION is set by about/CMakeLists.txt"
#endif

namespace lexra {

std::string_view ProjectVersion() { return LEXRA_PROJECT_VERSION; }

std::string_view ProjectMajorMinor() {
  const std::string_view version = ProjectVersion();
  const std::size_t first = version.find('.');
  if (first == std::string_view::npos) return version;
  // Cuts before the second dot: for 8.1.3 the first dot is at 1 and the second at 3, giving 8.1.
  // With only one dot the second find gives npos and substr keeps the whole string.
  return version.substr(0, version.find('.', first + 1));
}

std::string VersionText(std::string_view program) {
  std::string text(program);
  text += ' ';
  text += ProjectVersion();
  text +=
      "\n"
      "Copyright (C) 2026 Quorvane\n"
      "License GPL-2.0-or-later: GNU GPL version 2 or later. The pronunciation\n"
      "uses eSpeak NG (GPL-3.0-or-later), so the program as built and distributed\n"
      "is under GPL-3.0-or-later.\n"
      "This is free software: you are free to change and redistribute it.\n"
      "There is NO WARRANTY, to the extent permitted by law.\n"
      "The dictionary data: FreeDict's dictionaries (made from Wiktionary by its\n"
      "contributors) and the Lexra project's written vocabulary, CC BY-SA 3.0;\n"
      "the irregular English forms: WordNet 3.0, Princeton University's licence.\n";
  return text;
}

}  // namespace lexra
