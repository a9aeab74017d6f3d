// lexra-lookup: looks a word up in the dictionary of the current directory.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tools/lookup/lookup_cli.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Every file is found in the working directory, as the program finds its own.
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::current_path(ec);
  if (ec) dir = ".";
  return lexra::RunLookupCli(args, std::cout, std::cerr, dir);
}
