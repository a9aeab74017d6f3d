// lexra-lookup: looks words up in Lexra's dictionary.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#define LEXRA_ISATTY(fd) _isatty(fd)
#define LEXRA_FILENO(f) _fileno(f)
#else
#include <unistd.h>
#define LEXRA_ISATTY(fd) isatty(fd)
#define LEXRA_FILENO(f) fileno(f)
#endif

#include "tools/lookup/lookup_cli.h"

int main(int argc, char** argv) {
  // The streams keep buffers of their own, and reading a query no longer
  // flushes the answers: a batch writes in large pieces unless it is asked
  // to flush each answer (--line-buffered).
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);

  const std::vector<std::string> args(argv + 1, argv + argc);
  // The files are where the program finds its own: portable mode in a
  // directory with the data, else the installed and per-user places
  // (--data-dir is handled by the lookup itself).
  const lexra::FileLocations files = lexra::ResolveFileLocations(lexra::CurrentLocationEnvironment());
  const bool inIsTerminal = LEXRA_ISATTY(LEXRA_FILENO(stdin)) != 0;
  const bool outIsTerminal = LEXRA_ISATTY(LEXRA_FILENO(stdout)) != 0;
  const int status = lexra::RunLookupCli(args, std::cin, inIsTerminal, std::cout, std::cerr, files, outIsTerminal);
  std::cout.flush();
  return status;
}
