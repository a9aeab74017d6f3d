// lexra-lookup: the dictionary lookup in a terminal.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace lexra {

// Runs one lookup as the main window runs it for a typed word (clean-up,
// SearchWord, the inflection fallback, the phrase search) against the
// packed files, the user word files and "Lexra.ini" in `dir`, after loading
// the packed files completely. `args` are the command-line arguments after
// the program name, UTF-8; the results go to `out` as UTF-8 text or, with
// --json, as one JSON object; problems go to `err`. Returns 0 when a word
// was found, 1 when not, 2 on bad usage.
int RunLookupCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const std::filesystem::path& dir);

}  // namespace lexra
