// The command line, the no-display check and the protocol between a second
// start and the running window.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/command_line.h"
#include "app/instance_protocol.h"
#include "support/scratch_dir.h"

namespace lexra {
namespace {

TEST(LexraCommandLine, WordsOptionsAndQtsOwnOptions) {
  LexraCommandLine l = ParseLexraCommandLine({"-platform", "xcb", "big", "house", "--new-instance"});
  EXPECT_EQ(l.problem, "");
  EXPECT_EQ(l.platform, "xcb");
  EXPECT_EQ(l.words, (std::vector<std::string>{"big", "house"}));
  EXPECT_TRUE(l.newInstance);

  l = ParseLexraCommandLine({"--data-dir", "/d", "--", "--status", "-x"});
  EXPECT_EQ(l.dataDir, std::filesystem::path("/d"));
  EXPECT_FALSE(l.status);
  EXPECT_EQ(l.words, (std::vector<std::string>{"--status", "-x"}));

  EXPECT_TRUE(ParseLexraCommandLine({"--help"}).help);
  EXPECT_TRUE(ParseLexraCommandLine({"--status"}).status);
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"--bogus"}, {"--status", "word"}, {"--data-dir"}, {"-platform"}}) {
    EXPECT_NE(ParseLexraCommandLine(bad).problem, "") << bad.front();
  }
}

TEST(NoDisplay, IsFoundBeforeQtWouldAbort) {
  struct Case {
    std::optional<std::string> qpa, wayland, display, platformArg;
    bool usable;
  };
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt, false},
      {std::nullopt, std::nullopt, "", std::nullopt, false},
      {std::nullopt, std::nullopt, ":0", std::nullopt, true},
      {std::nullopt, "wayland-0", std::nullopt, std::nullopt, true},
      {"xcb", "wayland-0", std::nullopt, std::nullopt, false},
      {"wayland;xcb", std::nullopt, ":1", std::nullopt, true},
      {"xcb:nograb", std::nullopt, std::nullopt, std::nullopt, false},
      {"offscreen", std::nullopt, std::nullopt, std::nullopt, true},
      {"", std::nullopt, std::nullopt, "offscreen", true},
      {"offscreen", std::nullopt, std::nullopt, "xcb", false},
  };
  for (const Case& c : cases) {
    PlatformEnvironment env;
    env.qtQpaPlatform = c.qpa;
    env.waylandDisplay = c.wayland;
    env.display = c.display;
    const auto problem = NoDisplayProblem(env, c.platformArg);
    EXPECT_EQ(!problem.has_value(), c.usable) << c.qpa.value_or("-") << " " << c.platformArg.value_or("-");
    if (problem) {
      EXPECT_EQ(problem->find('\n'), std::string::npos);
      EXPECT_NE(problem->find("lexra-lookup"), std::string::npos);
    }
  }
}

TEST(InstanceProtocol, RequestsRoundTripWhateverTheirPieces) {
  std::vector<InstanceRequest> requests(4);
  requests[0].raise = true;
  requests[1].raise = true;
  requests[1].lookup = "walked\nwith a line break and \xC3\xA9";
  requests[2].status = true;
  requests[3].lookup = "";
  for (const InstanceRequest& r : requests) {
    const std::string bytes = EncodeInstanceRequest(r);
    // Whole, and one byte at a time.
    for (const std::size_t step : {bytes.size(), std::size_t{1}}) {
      InstanceRequestParser parser;
      InstanceRequestParser::State state = InstanceRequestParser::State::NeedMore;
      for (std::size_t i = 0; i < bytes.size(); i += step) {
        ASSERT_EQ(state, InstanceRequestParser::State::NeedMore);
        state = parser.Feed(std::string_view(bytes).substr(i, step));
      }
      ASSERT_EQ(state, InstanceRequestParser::State::Done) << bytes;
      EXPECT_EQ(parser.request().raise, r.raise);
      EXPECT_EQ(parser.request().lookup, r.lookup);
      EXPECT_EQ(parser.request().status, r.status);
    }
  }
}

TEST(InstanceProtocol, MalformedRequestsAreRefused) {
  const std::vector<std::string> bad = {
      "hello\n",
      "lexra 2\nend\n",
      "lexra 1\nlookup x\nend\n",
      "lexra 1\nlookup 01\nxend\n",
      "lexra 1\nlookup -1\nend\n",
      "lexra 1\nlookup 9999999\n",
      "lexra 1\nstatus\nraise\nend\n",  // out of order
      "lexra 1\nend\nmore",
      "lexra 1\nraise\nraise\nend\n",
      "lexra 1\n" + std::string(100, 'x'),
  };
  for (const std::string& bytes : bad) {
    InstanceRequestParser parser;
    EXPECT_EQ(parser.Feed(bytes), InstanceRequestParser::State::Bad) << bytes;
  }
  // Too long as a whole.
  InstanceRequestParser parser;
  EXPECT_EQ(parser.Feed("lexra 1\nlookup 99999\n"), InstanceRequestParser::State::NeedMore);
  EXPECT_EQ(parser.Feed(std::string(kMaxInstanceRequest, 'a')), InstanceRequestParser::State::Bad);
}

TEST(InstanceProtocol, Answers) {
  bool bad = false;
  const std::string ok = EncodeInstanceAnswer(" English word");
  EXPECT_EQ(ParseInstanceAnswer(ok, bad), " English word");
  EXPECT_FALSE(ParseInstanceAnswer(ok.substr(0, ok.size() - 1), bad));
  EXPECT_FALSE(bad);
  EXPECT_FALSE(ParseInstanceAnswer(ok + "x", bad));
  EXPECT_TRUE(bad);
  EXPECT_FALSE(ParseInstanceAnswer("no", bad));
  EXPECT_TRUE(bad);
}

TEST(InstanceSocket, NameHoldsUserAndDisplay) {
  EXPECT_EQ(InstanceSocketName("ana", ":0"), "lexra-ana-_0");
  EXPECT_EQ(InstanceSocketName("ana", ":0.1"), "lexra-ana-_0");
  EXPECT_EQ(InstanceSocketName("ana", "localhost:10.0"), "lexra-ana-localhost_10");
  EXPECT_EQ(InstanceSocketName("b/c", "wayland-0"), "lexra-b_c-wayland-0");
  EXPECT_NE(InstanceSocketName("ana", ":0"), InstanceSocketName("ana", ":1"));
}

TEST(InstanceSocket, RuntimeDirectoryIsPrivate) {
  lexra::testing::ScratchDir scratch;
  EXPECT_EQ(InstanceRuntimeDir("/run/user/1000", "/tmp", 1000), "/run/user/1000");
  const std::string tmp = scratch.path().string();
  const auto dir = InstanceRuntimeDir("", tmp, ::getuid());
  ASSERT_TRUE(dir);
  struct stat st {};
  ASSERT_EQ(::stat(dir->c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // One that others may enter, or another user's, is not used.
  ::chmod(dir->c_str(), 0755);
  EXPECT_FALSE(InstanceRuntimeDir("", tmp, ::getuid()));
  EXPECT_FALSE(InstanceRuntimeDir("relative", tmp, ::getuid() + 1));
}

}  // namespace
}  // namespace lexra
