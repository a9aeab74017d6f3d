// The project's version: what the three programs print for --version, and
// the agreement of the version with the caption the windows show.
#include "about/version.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "about/about_text.h"

namespace lexra {
namespace {

TEST(ProjectVersion, IsMajorMinorPatch) {
  EXPECT_TRUE(std::regex_match(std::string(ProjectVersion()), std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")))
      << ProjectVersion();
  EXPECT_EQ(std::string(ProjectVersion()).rfind(std::string(ProjectMajorMinor()) + ".", 0), 0u);
}

// The caption "Lexra 8.1 " is the window's and the about window's; the
// project (and so the package and --version) is versioned 8.1.x with it.
TEST(ProjectVersion, AgreesWithTheCaption) {
  EXPECT_EQ(ProjectMajorMinor(), "8.1");
  EXPECT_EQ(kVersionCaption, "Lexra " + std::string(ProjectMajorMinor()) + " ");
}

TEST(VersionText, NamesTheProgramVersionAndLicences) {
  const std::string text = VersionText("lexra-lookup");
  EXPECT_EQ(text.substr(0, text.find('\n')), "lexra-lookup " + std::string(ProjectVersion()));
  for (const char* part : {"Copyright (C) 2026 Quorvane", "GPL-2.0-or-later", "NO WARRANTY", "FreeDict",
                           "Wiktionary", "CC BY-SA 3.0", "WordNet 3.0", "eSpeak NG",
                           "GPL-3.0-or-later"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(text.back(), '\n');
}

struct CommandRun {
  int status = -1;
  std::string out;
};

// Runs `command` through the shell, standard error discarded.
CommandRun RunCommand(const std::string& command) {
  CommandRun run;
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Each program answers --version with the shared text and exit status 0,
// without a display (lexra) and without any data (all three: they run in
// an empty directory with an empty home).
TEST(VersionOption, EachProgramPrintsItsVersion) {
  struct Program {
    const char* name;
    std::string path;
  };
  std::vector<Program> programs = {{"lexra-lookup", LEXRA_LOOKUP_EXE}, {"lexra-pack", LEXRA_PACK_EXE}};
#ifdef LEXRA_EXE
  programs.push_back({"lexra", LEXRA_EXE});
#endif
  const std::string empty = ::testing::TempDir() + "lexra_version_empty";
  ASSERT_EQ(RunCommand("rm -rf '" + empty + "' && mkdir -p '" + empty + "'").status, 0);
  for (const Program& p : programs) {
    const CommandRun run = RunCommand("cd '" + empty + "' && env -u DISPLAY -u WAYLAND_DISPLAY HOME='" + empty +
                               "' XDG_DATA_DIRS='" + empty + "' '" + p.path + "' --version");
    EXPECT_EQ(run.status, 0) << p.name;
    EXPECT_EQ(run.out, VersionText(p.name)) << p.name;
  }
}

}  // namespace
}  // namespace lexra
