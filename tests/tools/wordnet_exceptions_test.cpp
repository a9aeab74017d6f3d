// WordNet's exception lists merged into "BaseEn.dat", and the wordnet
// command of lexra-pack.
#include "tools/pack/wordnet_exceptions.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "lookup/base_forms.h"
#include "lookup/english_inflections.h"
#include "tools/pack_test_util.h"

namespace lexra::pack {
namespace {

using Rows = std::vector<std::string>;

TEST(WordNetExceptionsTest, Build_MergesTheListsInOrderOfPrecedence) {
  // The noun list has a form equal to its base and a compound joined by underscores. The adverb
  // list has a line with no base, a blank line, extra spaces and a CR LF ending.
  const std::string noun = "children child\nmice mouse\nacer acer\nattorneys_general attorney_general\n";
  const std::string verb = "went go\nleft leave\nbetter better\n";
  const std::string adj = "better good well\nbest good\nWorse Bad\n";
  const std::string adv = "better well\nbest well\nlonely\n\n  farther   far  \r\n";
  std::size_t forms = 0;
  // The lists go in noun, verb, adjective, adverb order. The notice becomes comment lines, and
  // forms receives the count of forms written.
  const std::string text = BuildEnglishBaseForms({noun, verb, adj, adv}, "notice\n\nline two", forms);

  // Each notice line gets "# " in front and an empty notice line a bare "#", all ending in CR LF;
  // the first row follows right after.
  EXPECT_EQ(text.substr(0, 30), "# notice\r\n#\r\n# line two\r\nchild");
  EXPECT_NE(text.find("\r\nchildren\tchild\r\n"), std::string::npos);
  // Nine forms are written: children, mice, attorneys general, went, left, better, best, worse,
  // farther. The lines for acer, lonely and the verb's better-to-better add none.
  EXPECT_EQ(forms, 9u);

  struct Case {
    std::string word;
    Rows bases;
  };
  const std::vector<Case> cases = {
      {"children", {"child"}},
      {"better", {"good", "well"}},  // the verb line gave only the word itself
      {"best", {"good", "well"}},
      {"attorneys general", {"attorney general"}},
      {"worse", {"bad"}},  // A-Z folded, as lookups fold them
      {"farther", {"far"}},
      {"acer", {}},
      {"lonely", {}},
  };
  // Parsing the written text back must give the same number of forms.
  EnglishExceptions parsed = EnglishExceptions::Parse(text);
  EXPECT_EQ(parsed.size(), forms);
  for (const Case& c : cases) EXPECT_EQ(parsed.BaseForms(c.word), c.bases) << c.word;
}

TEST(WordNetExceptionsTest, Lemmas_OneSortedLinePerWordWithItsSenses) {
  // A licence line starting with spaces, as WordNet index files have, must be skipped.
  const std::string licence = "  1 This software and database is being provided to you\n";
  const std::string noun = licence + "long n 1 1 @ 1 0 05129201\nattorney_general n 2 1 @ 2 0 1 2\n"
                                     "ox n 1 2 @ ~ 1 0 02403454\nCelt n 1 1 @ 1 0 09698557\n";
  const std::string adj = licence + "long a 9 5 ! & = + ; 9 4 0 1 2 3 4 5 6 7 8\nbad a x\n";
  const std::string adv = "long r 2 1 \\ 2 2 00051373 00050972\n";
  std::size_t lemmas = 0;
  const std::string text = BuildEnglishLemmas({noun, "", adj, adv}, lemmas);
  // The third field is the sense count: long gets n1 a9 r2. Celt is folded to lower case, the
  // compound is dropped and the bad line adds nothing.
  EXPECT_EQ(text, "celt n1\r\nlong n1 a9 r2\r\nox n1\r\n");  // folded, sorted; no compound
  EXPECT_EQ(lemmas, 3u);
  // An older reader of the exception lines skips them.
  EXPECT_EQ(EnglishExceptions::Parse(text).size(), 0u);
}

class WordNetCommandTest : public testing::ScratchDirTest {
 protected:
  // Runs the built lexra-pack through the shell with stdout and stderr sent to out.txt. Returns
  // the exit code, or -1 when the process did not exit normally.
  int Run(const std::string& args) {
    const std::string command = std::string("'") + LEXRA_PACK_EXE + "' wordnet " + args + " >'" +
                                (dir_ / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Q(const std::filesystem::path& p) { return "'" + p.string() + "'"; }
};

TEST_F(WordNetCommandTest, WritesBaseEnDatFromTheListsThatAreThere) {
  std::filesystem::create_directories(dir_ / "wn");
  testing::WriteFile(dir_ / "wn" / "verb.exc", "went go\n");
  testing::WriteFile(dir_ / "wn" / "adv.exc", "better well\n");  // noun.exc and adj.exc are missing
  // This one index line gives the lexicon a single lemma, which the regular inflection rules use
  // to find the base of walked.
  testing::WriteFile(dir_ / "wn" / "index.verb", "walk v 10 6 ! @ ~ * > $ + ; 10 6 0 1 2 3 4 5 6 7 8 9\n");
  // Exit code 0 is expected even with two of the four lists missing.
  ASSERT_EQ(Run("--dir " + Q(dir_ / "wn") + " --out " + Q(dir_ / "run")), 0);
  const auto english = ReadEnglishExceptions(dir_ / "run");
  ASSERT_TRUE(english.has_value());
  // Two forms are expected, went and better.
  EXPECT_EQ(english->size(), 2u);
  const std::string text = lexra::testing::ReadFile(dir_ / "run" / "BaseEn.dat");
  // The written file must carry the WordNet notice.
  EXPECT_NE(text.find("WordNet 3.0 Copyright 2006 by Princeton University"), std::string::npos);
  const EnglishLexicon lexicon = EnglishLexicon::Parse(text);
  EXPECT_EQ(lexicon.size(), 1u);
  EXPECT_EQ(RegularBaseForms("walked", lexicon), std::vector<std::string>{"walk"});
}

TEST_F(WordNetCommandTest, NoListsOrBadUsageFail) {
  // Exit code 1 means no list was found, and then no file is written; exit code 2 means a missing
  // or unknown option.
  EXPECT_EQ(Run("--dir " + Q(dir_ / "nowhere") + " --out " + Q(dir_ / "run")), 1);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "run" / "BaseEn.dat"));
  EXPECT_EQ(Run(""), 2);
  EXPECT_EQ(Run("--out " + Q(dir_) + " --bogus"), 2);
}

}  // namespace
}  // namespace lexra::pack
