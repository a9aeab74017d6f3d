// The command line, the no-display check and the protocol between a second
// start and the running window.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/command_line.h"
#include "app/instance_protocol.h"
#include "support/scratch_dir.h"

namespace lexra {
namespace {

// The "-platform" option and its value go into the platform field instead of the words, and
// "--new-instance" sets its flag even when it comes after the words; an empty problem string means
// the line was accepted.
TEST(LexraCommandLine, WordsOptionsAndQtsOwnOptions) {
  LexraCommandLine l = ParseLexraCommandLine({"-platform", "xcb", "big", "house", "--new-instance"});
  EXPECT_EQ(l.problem, "");
  EXPECT_EQ(l.platform, "xcb");
  EXPECT_EQ(l.words, (std::vector<std::string>{"big", "house"}));
  EXPECT_TRUE(l.newInstance);

  // After "--" every argument is a word, even one that starts with dashes, so "--status" leaves
  // status false and "-x" is not refused as an unknown option.
  l = ParseLexraCommandLine({"--data-dir", "/d", "--", "--status", "-x"});
  EXPECT_EQ(l.dataDir, std::filesystem::path("/d"));
  EXPECT_FALSE(l.status);
  EXPECT_EQ(l.words, (std::vector<std::string>{"--status", "-x"}));

  EXPECT_TRUE(ParseLexraCommandLine({"--help"}).help);
  EXPECT_TRUE(ParseLexraCommandLine({"--status"}).status);
  // Each of these must produce a non-empty problem: an unknown option, "--status" together with a
  // word, and an option whose value is missing at the end of the arguments.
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
  // With no QT_QPA_PLATFORM, either a non-empty DISPLAY or a WAYLAND_DISPLAY is enough, and an
  // empty DISPLAY counts as none. "xcb" ignores a Wayland display. A suffix such as ":nograb"
  // still needs DISPLAY. "offscreen" needs no display at all. The "-platform" argument wins over
  // the variable in both directions.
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
    // A case is usable exactly when no problem comes back; unset values print as "-" so a failing
    // case can be identified.
    EXPECT_EQ(!problem.has_value(), c.usable) << c.qpa.value_or("-") << " " << c.platformArg.value_or("-");
    if (problem) {
      // Any problem must be a single line that names lexra-lookup.
      EXPECT_EQ(problem->find('\n'), std::string::npos);
      EXPECT_NE(problem->find("lexra-lookup"), std::string::npos);
    }
  }
}

TEST(InstanceProtocol, RequestsRoundTripWhateverTheirPieces) {
  std::vector<InstanceRequest> requests(4);
  requests[0].raise = true;
  requests[1].raise = true;
  // A line break inside the lookup text and a two-byte UTF-8 character must both survive encoding.
  requests[1].lookup = "walked\nwith a line break and \xC3\xA9";
  requests[2].status = true;
  // A lookup that is present but empty must come back present and empty, not absent.
  requests[3].lookup = "";
  for (const InstanceRequest& r : requests) {
    const std::string bytes = EncodeInstanceRequest(r);
    // Whole, and one byte at a time.
    for (const std::size_t step : {bytes.size(), std::size_t{1}}) {
      InstanceRequestParser parser;
      InstanceRequestParser::State state = InstanceRequestParser::State::NeedMore;
      // The bytes are fed once in a single call and once one byte per call, so the parser must
      // carry partial lines across Feed calls.
      for (std::size_t i = 0; i < bytes.size(); i += step) {
        // The parser may report Done only after the last byte arrives; Done or Bad on any earlier
        // chunk fails here.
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
  // These are refused: a wrong greeting, an unknown version, a length that is not a number or has
  // a leading zero or is negative, and a length far over the cap (refused before its text
  // arrives). Lines out of order, bytes after "end", a repeated line and 100 bytes with no line
  // break are refused too.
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
  // The declared length alone is acceptable, so the parser waits. The refusal comes once the total
  // fed exceeds kMaxInstanceRequest, although no single line is malformed.
  EXPECT_EQ(parser.Feed("lexra 1\nlookup 99999\n"), InstanceRequestParser::State::NeedMore);
  EXPECT_EQ(parser.Feed(std::string(kMaxInstanceRequest, 'a')), InstanceRequestParser::State::Bad);
}

// `lexra TEXT` with a text longer than a request may carry: the text is cut
// to fit, never between the bytes of one UTF-8 character, and the window
// takes the request whole.
TEST(InstanceProtocol, ATextOverTheCapIsCutToFitTheRequest) {
  const std::size_t max = kMaxInstanceLookup;
  const std::string e = "\xC3\xA9";              // é, 2 bytes
  const std::string euro = "\xE2\x82\xAC";       // €, 3 bytes
  const std::string smile = "\xF0\x9F\x98\x80";  // 4 bytes
  struct Case {
    std::string text;
    std::size_t kept;
  };
  // Expected cut points follow a traced example: max-1 'a's plus é is max+1 bytes. Cutting at max
  // would keep only the first byte of é, so the cut moves back to max-1. Bytes of 0x80 with no
  // lead byte are cut at max exactly.
  const std::vector<Case> cases = {
      {std::string(max - 1, 'a'), max - 1},
      {std::string(max, 'a'), max},
      {std::string(max + 1, 'a'), max},
      {std::string(1 << 20, 'a'), max},
      {std::string(max - 2, 'a') + e + "b", max},    // é ends at the cap
      {std::string(max - 1, 'a') + e, max - 1},      // é would be split
      {std::string(max - 2, 'a') + euro, max - 2},   // € would be split after 2 bytes
      {std::string(max - 1, 'a') + euro, max - 1},   // ... after 1 byte
      {std::string(max - 3, 'a') + smile, max - 3},  // 4 bytes, 3 of them fit
      {std::string(max - 1, 'a') + smile, max - 1},
      {std::string(max + 10, '\x80'), max},  // no UTF-8: cut where it is
  };
  for (const Case& c : cases) {
    // The cut is a prefix of the input, compared as a view; only the size is printed on failure
    // because the texts are too long to show.
    EXPECT_EQ(CutInstanceLookup(c.text), std::string_view(c.text).substr(0, c.kept)) << c.text.size();
    // With raise and status also set, this is the largest request of its kind.
    // EncodeInstanceRequest applies the same cut, so the encoding fits the cap and parses back
    // with the kept length.
    InstanceRequest request;
    request.raise = true;
    request.lookup = c.text;
    request.status = true;
    const std::string bytes = EncodeInstanceRequest(request);
    EXPECT_LE(bytes.size(), kMaxInstanceRequest);
    InstanceRequestParser parser;
    ASSERT_EQ(parser.Feed(bytes), InstanceRequestParser::State::Done) << c.text.size();
    EXPECT_EQ(parser.request().lookup->size(), c.kept);
  }
  // At the cap exactly the request is taken; one byte more is refused.
  InstanceRequest full;
  full.raise = true;
  full.lookup = std::string(max, 'a');
  full.status = true;
  const std::string bytes = EncodeInstanceRequest(full);
  // With every piece set and the lookup at max, the encoding is exactly kMaxInstanceRequest long,
  // so the cap leaves no slack.
  ASSERT_EQ(bytes.size(), kMaxInstanceRequest);
  std::string longer = bytes;
  // The declared length and the text each grow by one byte. The replacement is the same 13 bytes
  // long, so the request stays well formed and only its total size, one over the cap, gets it
  // refused.
  longer.replace(longer.find("lookup 65498\n"), 13, "lookup 65499\n");
  longer.insert(longer.find("status\n"), "a");
  InstanceRequestParser parser;
  EXPECT_EQ(parser.Feed(longer), InstanceRequestParser::State::Bad);
}

TEST(InstanceProtocol, Answers) {
  bool bad = false;
  const std::string ok = EncodeInstanceAnswer(" English word");
  EXPECT_EQ(ParseInstanceAnswer(ok, bad), " English word");
  // A prefix is merely incomplete: no result, and bad stays false. Extra bytes or a foreign string
  // give no result and set bad.
  EXPECT_FALSE(ParseInstanceAnswer(ok.substr(0, ok.size() - 1), bad));
  EXPECT_FALSE(bad);
  EXPECT_FALSE(ParseInstanceAnswer(ok + "x", bad));
  EXPECT_TRUE(bad);
  EXPECT_FALSE(ParseInstanceAnswer("no", bad));
  EXPECT_TRUE(bad);
}

TEST(InstanceSocket, NameHoldsUserAndDisplay) {
  // ':' becomes '_' and the screen number after '.' is dropped, so ":0" and ":0.1" share one
  // socket name; '/' in the user name also becomes '_'.
  EXPECT_EQ(InstanceSocketName("ana", ":0"), "lexra-ana-_0");
  EXPECT_EQ(InstanceSocketName("ana", ":0.1"), "lexra-ana-_0");
  EXPECT_EQ(InstanceSocketName("ana", "localhost:10.0"), "lexra-ana-localhost_10");
  EXPECT_EQ(InstanceSocketName("b/c", "wayland-0"), "lexra-b_c-wayland-0");
  EXPECT_NE(InstanceSocketName("ana", ":0"), InstanceSocketName("ana", ":1"));
}

// $XDG_RUNTIME_DIR is used only when it is a real directory of this user
// that nobody else may write; otherwise the private directory under the
// temporary directory is, when it is safe. Each place refused says why.
TEST(InstanceSocket, RuntimeDirectoryIsUsedOnlyWhenSafe) {
  namespace fs = std::filesystem;
  lexra::testing::ScratchDir scratch;
  // The real uid makes the ownership check pass for directories created here; uid + 1 later plays
  // another user.
  const unsigned uid = ::getuid();
  auto makeDir = [&](const std::string& name, mode_t mode) {
    const std::string dir = (scratch / name).string();
    fs::create_directories(dir);
    ::chmod(dir.c_str(), mode);
    return dir;
  };
  const std::string tmp = makeDir("tmp", 0700);
  // tmp plays the temporary directory, and the fallback is expected at tmp/lexra-<uid>.
  const std::string fallback = tmp + "/lexra-" + std::to_string(uid);
  const std::string privateDir = makeDir("private", 0700);
  // The link points at a directory that would itself be accepted, so its refusal can come only
  // from being a link.
  fs::create_directory_symlink(privateDir, scratch / "link");
  std::ofstream(scratch / "file") << "x";
  struct Case {
    std::string xdg;
    unsigned uid;
    std::optional<std::string> used;
    std::string refused;  // a part of the first clause, "" when none
  };
  // Mode 0755 is still accepted because only writing by group or others refuses. A trailing slash
  // is dropped from the directory used. An empty value falls back with no refusal message. The
  // sticky bit does not make a world-writable directory acceptable.
  const std::vector<Case> cases = {
      {privateDir, uid, privateDir, ""},
      {privateDir + "/", uid, privateDir, ""},
      {makeDir("readable", 0755), uid, (scratch / "readable").string(), ""},
      {"", uid, fallback, ""},
      {makeDir("shared", 0777), uid, fallback, "shared may be written by others"},
      {makeDir("sticky", 01777), uid, fallback, "sticky may be written by others"},
      {makeDir("group", 0770), uid, fallback, "group may be written by others"},
      {(scratch / "link").string(), uid, fallback, "link is a link"},
      {(scratch / "link").string() + "/", uid, fallback, "link/ is a link"},
      {(scratch / "file").string(), uid, fallback, "is not a directory"},
      {(scratch / "missing").string(), uid, fallback, "does not exist"},
      {"relative", uid, fallback, "relative is not an absolute path"},
  };
  // Every call shares the same tmp, so the fallback made by the first falling-back case is found
  // again by the later ones.
  for (const Case& c : cases) {
    const InstanceRuntimeDirChoice choice = InstanceRuntimeDir(c.xdg, tmp, c.uid);
    EXPECT_EQ(choice.dir, c.used) << c.xdg;
    if (c.refused.empty()) {
      EXPECT_TRUE(choice.refused.empty()) << c.xdg;
    } else {
      ASSERT_EQ(choice.refused.size(), 1u) << c.xdg;
      // Each refusal starts with "$XDG_RUNTIME_DIR " and the value as given, trailing slash
      // included, and then names the reason.
      EXPECT_EQ(choice.refused[0].rfind("$XDG_RUNTIME_DIR " + c.xdg, 0), 0u) << choice.refused[0];
      EXPECT_NE(choice.refused[0].find(c.refused), std::string::npos) << choice.refused[0];
    }
  }
  // The private directory was made for the socket, and only for it.
  struct stat st {};
  // lstat rather than stat, so a link at the fallback path would show up as a link and not as its
  // target; mode must be exactly 0700.
  ASSERT_EQ(::lstat(fallback.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // Another user's directory is no place either.
  const InstanceRuntimeDirChoice others = InstanceRuntimeDir(privateDir, tmp, uid + 1);
  // For another uid both the runtime directory and the fallback are refused as belonging to
  // someone else, leaving no directory and two reasons.
  EXPECT_FALSE(others.dir);
  ASSERT_EQ(others.refused.size(), 2u);
  EXPECT_NE(others.refused[0].find("belongs to another user"), std::string::npos);
  EXPECT_NE(others.refused[1].find("belongs to another user"), std::string::npos);
}

// When neither place is safe there is none, and the reason names both.
TEST(InstanceSocket, NoSafePlaceSaysWhyForEach) {
  namespace fs = std::filesystem;
  lexra::testing::ScratchDir scratch;
  const std::string shared = (scratch / "shared").string();
  fs::create_directories(shared);
  ::chmod(shared.c_str(), 0777);
  const std::string tmp = (scratch / "tmp").string();
  const std::string fallback = tmp + "/lexra-" + std::to_string(::getuid());
  struct Case {
    std::string name;
    std::function<void()> spoil;
    std::string why;
  };
  // Each spoil leaves the fallback in one bad state. 0755 lets others enter, 0733 lets them write,
  // and the last case leaves no tmp, so the fallback cannot be made.
  const std::vector<Case> cases = {
      {"open to others",
       [&] {
         fs::create_directories(fallback);
         ::chmod(fallback.c_str(), 0755);
       },
       "may be entered by others"},
      {"writable by others",
       [&] {
         fs::create_directories(fallback);
         ::chmod(fallback.c_str(), 0733);
       },
       "may be written by others"},
      {"a link",
       [&] {
         fs::create_directories(tmp);
         fs::create_directory_symlink(shared, fallback);
       },
       "is a link"},
      {"a file",
       [&] {
         fs::create_directories(tmp);
         std::ofstream(fallback) << "x";
       },
       "is not a directory"},
      {"no temporary directory", [] {}, "cannot be made"},
  };
  for (const Case& c : cases) {
    // tmp is removed first so one case's spoiled fallback does not carry into the next.
    fs::remove_all(tmp);
    c.spoil();
    const InstanceRuntimeDirChoice choice = InstanceRuntimeDir(shared, tmp, ::getuid());
    EXPECT_FALSE(choice.dir) << c.name;
    // NoInstanceDirReason joins both refusals into one line: the prefix, the runtime-directory
    // reason, "; ", then the fallback's reason.
    const std::string reason = NoInstanceDirReason(choice);
    EXPECT_EQ(reason.rfind("no safe directory for its socket (", 0), 0u) << reason;
    EXPECT_NE(reason.find("$XDG_RUNTIME_DIR " + shared + " may be written by others; "), std::string::npos)
        << reason;
    EXPECT_NE(reason.find(fallback + " " + c.why), std::string::npos) << reason;
    EXPECT_EQ(reason.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace lexra
