// The lexra-pack program itself: exit status and the files it writes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/dictionary_set.h"
#include "data/file_io.h"
#include "data/packed_file.h"
#include "tools/pack/dictd.h"
#include "tools/pack_test_util.h"

namespace lexra::pack {
namespace {

using testing::Gzip;
using testing::MakeDictd;
using testing::ScratchDirTest;
using testing::WriteFile;

class PackCliTest : public ScratchDirTest {
 protected:
  // Runs lexra-pack with `args` (already quoted), output discarded; gives
  // the exit status.
  int Run(const std::string& args) {
    // Both paths are wrapped in single quotes so the shell sees each one as a single word.
    // Standard output and standard error go to the same out.txt, which Output() reads back. Each
    // call overwrites the text of the previous run.
    const std::string command =
        std::string("'") + LEXRA_PACK_EXE + "' " + args + " >'" + (dir_ / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    // A run ended by a signal gives -1. That can never match the 0, 1 or 2 the tests expect, so a
    // crash always fails the test.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Quotes a path for the shell command lines built by Run and the tests.
  std::string Q(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

  // Builds a two-headword dictd dictionary ("cat" and "dining room") in the scratch folder. The
  // index is written plain and the data gzip-compressed under the .dict.dz name that the dictd and
  // freedict commands are given.
  void WriteFixture() {
    const auto f =
        MakeDictd({{"cat", "cat <n>\nkucing\na pet\n"}, {"dining room", "dining room <n>\nkamar makan\n"}});
    WriteFile(dir_ / "t.index", f.index);
    WriteFile(dir_ / "t.dict.dz", Gzip(f.data));
  }

  // Only the count field of the read result is returned; the lines read into the two buffers are
  // thrown away.
  std::int32_t Count(const std::filesystem::path& file) {
    TextLines h;
    TextLines m;
    return ReadPackedFile(file, h, m).count;
  }
};

// Each case must be rejected as a usage error with status 2. The cases are: no command, an unknown
// command, freedict without arguments, dictd lacking the index/dict pair or --out, level 11, a
// date that does not exist (2022 is not a leap year), an unknown flag, --out with no value, info
// with no file, and synthetic without --entries, with a non-number or with zero.
TEST_F(PackCliTest, UsageErrorsExitWithTwo) {
  WriteFixture();
  const std::string pair = "--index " + Q(dir_ / "t.index") + " --dict " + Q(dir_ / "t.dict.dz");
  const std::vector<std::string> cases = {std::string(""),
                                          std::string("bogus"),
                                          std::string("freedict"),
                                          "dictd --out " + Q(dir_),
                                          "dictd " + pair,
                                          "dictd " + pair + " --out " + Q(dir_) + " --level 11",
                                          "dictd " + pair + " --out " + Q(dir_) + " --date 2022-02-30",
                                          "dictd " + pair + " --out " + Q(dir_) + " --unknown",
                                          "dictd " + pair + " --out",
                                          std::string("info"),
                                          "synthetic --out " + Q(dir_ / "s.dat"),
                                          std::string("synthetic --entries x --out s.dat"),
                                          std::string("synthetic --entries 0 --out s.dat")};
  for (const auto& args : cases) {
    // Streaming the arguments names the failing case in the test output.
    EXPECT_EQ(Run(args), 2) << args;
  }
}

// Status 1 is for files that cannot be read: a missing index, a missing info file, or a file that
// is not a packed file.
TEST_F(PackCliTest, IoErrorsExitWithOne) {
  WriteFixture();
  EXPECT_EQ(Run("dictd --index " + Q(dir_ / "none.index") + " --dict " + Q(dir_ / "t.dict.dz") + " --out " +
                Q(dir_ / "o")),
            1);
  EXPECT_EQ(Run("info " + Q(dir_ / "missing.dat")), 1);
  WriteFile(dir_ / "junk.dat", "not a packed file at all");
  EXPECT_EQ(Run("info " + Q(dir_ / "junk.dat")), 1);
}

TEST_F(PackCliTest, DictdWritesThreeFilesWithTheGivenDate) {
  WriteFixture();
  const auto out = dir_ / "o";
  ASSERT_EQ(Run("dictd --index " + Q(dir_ / "t.index") + " --dict " + Q(dir_ / "t.dict.dz") + " --out " +
                Q(out) + " --date 2023-04-05 --level 1"),
            0);
  // The fixture's two headwords give two English and two Indonesian entries; the third file holds
  // one entry.
  EXPECT_EQ(Count(out / "DataEn.dat"), 2);
  EXPECT_EQ(Count(out / "DataId.dat"), 2);
  EXPECT_EQ(Count(out / "DataPr.dat"), 1);
  // The stored date is read back as a day count, then turned into a date and formatted. The round
  // trip must give the --date value exactly.
  const auto date = ReadPackedDataDate("DataId.dat", out);
  ASSERT_TRUE(date);
  EXPECT_EQ(FormatIsoDate(*DateOfDayCount(*date)), "2023-04-05");
  // info accepts more than one file in one run.
  EXPECT_EQ(Run("info " + Q(out / "DataEn.dat") + " " + Q(out / "DataPr.dat")), 0);
}

// The written vocabulary beside a tiny FreeDict and two pivot languages
// that agree on "dog" / "anjing".
class WrittenVocabularyCliTest : public PackCliTest {
 protected:
  // Two pivot chains are written: eng-fin then fin-ind, and pol-eng then pol-ind. Both lead from
  // dog to anjing and from horse to kuda, so those pairs can be inferred. The wordnet folder stays
  // empty. Each written vocabulary line is headword, part-of-speech tag and meaning, separated by
  // " | ".
  void SetUp() override {
    PackCliTest::SetUp();
    WriteFixture();
    const auto pivot = [this](const std::string& name,
                              const std::vector<std::pair<std::string, std::string>>& entries) {
      const auto f = MakeDictd(entries);
      WriteFile(dir_ / "pivots" / ("freedict-" + name + ".index"), f.index);
      WriteFile(dir_ / "pivots" / ("freedict-" + name + ".dict.dz"), Gzip(f.data));
    };
    std::filesystem::create_directories(dir_ / "pivots");
    std::filesystem::create_directories(dir_ / "wordnet");
    pivot("eng-fin", {{"dog", "dog <n>\nkoira\n"}, {"horse", "horse <n>\nhevonen\n"}});
    pivot("fin-ind", {{"koira", "koira <n>\nanjing\n"}, {"hevonen", "hevonen <n>\nkuda\n"}});
    pivot("pol-eng", {{"pies", "pies <n>\ndog\n"}, {"kon", "kon <n>\nhorse\n"}});
    pivot("pol-ind", {{"pies", "pies <n>\nanjing\n"}, {"kon", "kon <n>\nkuda\n"}});
    std::filesystem::create_directories(dir_ / "vocabulary" / "en");
    std::filesystem::create_directories(dir_ / "vocabulary" / "id");
    WriteFile(dir_ / "vocabulary" / "en" / "a.txt",
              "dog | kb | anjing (a pet)\ncat | kkt | mengeluarkan (a hidden sense)\nany | kst | apa saja\n");
    WriteFile(dir_ / "vocabulary" / "id" / "a.txt", "anjing | kb | dog ; scoundrel (insult)\n");
  }

  // `extra` is appended with no separator, so it must start with a space.
  std::string Pack(const std::filesystem::path& out, const std::string& extra = "") {
    return "freedict --index " + Q(dir_ / "t.index") + " --dict " + Q(dir_ / "t.dict.dz") + " --pivot-dir " +
           Q(dir_ / "pivots") + " --wordnet-dir " + Q(dir_ / "wordnet") + " --vocabulary-dir " +
           Q(dir_ / "vocabulary") + " --date 2023-04-05 --level 1 --out " + Q(out) + extra;
  }

  struct Rows {
    std::vector<std::string> headwords, meanings;
    std::string sources;
  };
  // A file that does not load yields empty Rows, and the comparisons against it then fail.
  // `sources` holds one letter per entry, taken from the file's source block.
  Rows Read(const std::filesystem::path& file) {
    TextLines h, m;
    Rows rows;
    if (ReadPackedFile(file, h, m).outcome != LoadOutcome::Loaded) return rows;
    for (std::size_t i = 0; i < h.size(); ++i) {
      rows.headwords.emplace_back(h[i]);
      rows.meanings.emplace_back(m[i]);
    }
    rows.sources = ReadPackedEntrySources(file, h.size());
    return rows;
  }

  // Holds the combined output of the most recent Run only.
  std::string Output() {
    std::string text;
    lexra::ReadWholeFile(dir_ / "out.txt", text);
    return text;
  }
};

// FreeDict's entries stay first and unchanged; a written entry fills a
// headword it lacks and takes the place an inferred one would have; the
// inferred entries fill what is left.
TEST_F(WrittenVocabularyCliTest, FreeDictFirstWrittenBeforeInferred) {
  // Sorted English rows trace as follows: "any" (written), "cat" (dictionary), "cat" (written
  // second sense), "dining room" (dictionary), "dog" (written, taking the place of the inferred
  // one) and "horse" (inferred). That gives the sources "wdwdwi".
  ASSERT_EQ(Run(Pack(dir_ / "o")), 0) << Output();
  const Rows en = Read(dir_ / "o" / "DataEn.dat");
  EXPECT_EQ(en.headwords, (std::vector<std::string>{"any", "cat", "cat", "dining room", "dog", "horse"}));
  // The dictionary entry's translation and note come out as "kucing (a pet)" behind the tag "kb".
  EXPECT_EQ(en.meanings[1], "kb kucing (a pet)");
  EXPECT_EQ(en.meanings[2], "kkt mengeluarkan (a hidden sense)");
  EXPECT_EQ(en.meanings[4], "kb anjing (a pet)");
  EXPECT_EQ(en.meanings[5].substr(0, 7), "~ kuda ");
  EXPECT_EQ(en.sources, "wdwdwi");

  // Sorted Indonesian rows are "anjing" (written), "kamar makan" and "kucing" (dictionary), and
  // "kuda" (inferred), which gives "wddi". The written "kb" shows as "n.", and the meanings split
  // at ";" become numbered senses.
  const Rows id = Read(dir_ / "o" / "DataId.dat");
  EXPECT_EQ(id.headwords, (std::vector<std::string>{"anjing", "kamar makan", "kucing", "kuda"}));
  EXPECT_EQ(id.meanings[0], "n. 1 dog 2 scoundrel (insult)");
  EXPECT_EQ(id.sources, "wddi");

  // Without the written vocabulary, "dog" is inferred again.
  ASSERT_EQ(Run(Pack(dir_ / "p", " --no-written")), 0) << Output();
  // Without the written files, "any" and the second "cat" disappear, and "dog" returns as
  // inferred, giving "ddii".
  const Rows plain = Read(dir_ / "p" / "DataEn.dat");
  EXPECT_EQ(plain.headwords, (std::vector<std::string>{"cat", "dining room", "dog", "horse"}));
  EXPECT_EQ(plain.sources, "ddii");
}

// With both switches off the files are exactly those of the dictionary
// alone: no source block, nothing added.
TEST_F(WrittenVocabularyCliTest, BothSwitchesOffGiveTheDictionaryAloneByteForByte) {
  ASSERT_EQ(Run(Pack(dir_ / "off", " --no-written --no-inferred")), 0) << Output();
  ASSERT_EQ(Run("dictd --index " + Q(dir_ / "t.index") + " --dict " + Q(dir_ / "t.dict.dz") +
                " --date 2023-04-05 --level 1 --out " + Q(dir_ / "alone")),
            0);
  // Every packed file name is compared, so an added source block in any file fails the test.
  for (const char* name : kPackedFileNames) {
    std::string off, alone;
    ASSERT_EQ(lexra::ReadWholeFile(dir_ / "off" / name, off), ReadOutcome::Read);
    ASSERT_EQ(lexra::ReadWholeFile(dir_ / "alone" / name, alone), ReadOutcome::Read);
    EXPECT_TRUE(off == alone) << name;
  }
}

// A bad source line stops the run before anything is written, naming the
// file, the line and the reason; the files of an earlier run stay.
TEST_F(WrittenVocabularyCliTest, ABadLineStopsThePackingAndKeepsTheOldFiles) {
  // A first good run leaves files in o, which the failed run must not touch.
  ASSERT_EQ(Run(Pack(dir_ / "o")), 0) << Output();
  std::string before;
  ASSERT_EQ(lexra::ReadWholeFile(dir_ / "o" / "DataEn.dat", before), ReadOutcome::Read);
  WriteFile(dir_ / "vocabulary" / "id" / "b.txt", "# two\nbaik | ks | good\nsaja | adverb | only\n");
  EXPECT_EQ(Run(Pack(dir_ / "o")), 1);
  const std::string where = (dir_ / "vocabulary" / "id" / "b.txt").string() + ":3: unknown part of speech";
  EXPECT_NE(Output().find(where), std::string::npos) << Output();
  std::string after;
  ASSERT_EQ(lexra::ReadWholeFile(dir_ / "o" / "DataEn.dat", after), ReadOutcome::Read);
  EXPECT_TRUE(before == after);

  // A folder given that is not there is an error too, not an empty vocabulary.
  EXPECT_EQ(Run("freedict --index " + Q(dir_ / "t.index") + " --dict " + Q(dir_ / "t.dict.dz") +
                " --no-inferred --vocabulary-dir " + Q(dir_ / "none") + " --out " + Q(dir_ / "q")),
            1);
  EXPECT_NE(Output().find("none: no such folder"), std::string::npos) << Output();
  EXPECT_FALSE(std::filesystem::exists(dir_ / "q" / "DataEn.dat"));
}

// The whole way: packed, then looked up with lexra-lookup in both
// directions, each row saying where it comes from.
TEST_F(WrittenVocabularyCliTest, WrittenEntriesAreFoundInBothDirections) {
  ASSERT_EQ(Run(Pack(dir_ / "o")), 0) << Output();
  // Runs lexra-lookup in JSON mode on the folder just packed. std::system returns 0 only when the
  // program exits with status 0. The answer goes to answer.txt, which is read back as text.
  const auto lookup = [this](const std::string& args) {
    const std::string command = std::string("'") + LEXRA_LOOKUP_EXE + "' --data-dir " + Q(dir_ / "o") +
                                " --json --after 1 " + args + " >'" + (dir_ / "answer.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << args;
    std::string text;
    lexra::ReadWholeFile(dir_ / "answer.txt", text);
    return text;
  };
  // The en-id list starts at the written "dog" entry, then the inferred "horse" entry closes it,
  // each row marked with its source and an inferred flag.
  const std::string dog = lookup("--direction en-id dog");
  EXPECT_NE(dog.find("\"wordList\":[{\"headword\":\"dog\",\"meaning\":\"kb anjing (a pet)\",\"source\":"
                     "\"written\",\"inferred\":false},{\"headword\":\"horse\",\"meaning\":\"~ kuda "),
            std::string::npos)
      << dog;
  EXPECT_NE(dog.find("\"source\":\"inferred\",\"inferred\":true}]"), std::string::npos) << dog;
  EXPECT_NE(dog.find("\"translation\":\"dog kb anjing (a pet)\""), std::string::npos) << dog;

  // In the id-en direction, "anjing" is written, and the next row "kamar makan" is labelled with
  // the dictionary's language pair "eng-ind".
  const std::string anjing = lookup("--direction id-en anjing");
  EXPECT_NE(anjing.find("\"foundLanguage\":1,\"wordList\":[{\"headword\":\"anjing\",\"meaning\":"
                        "\"n. 1 dog 2 scoundrel (insult)\",\"source\":\"written\",\"inferred\":false},"
                        "{\"headword\":\"kamar makan\",\"meaning\":\"n. dining room\",\"source\":\"eng-ind\""),
            std::string::npos)
      << anjing;
}

TEST_F(PackCliTest, SyntheticWritesTheRequestedEntries) {
  // Asks for 2500 generated entries with a fixed seed; the packed count must match exactly.
  ASSERT_EQ(Run("synthetic --entries 2500 --seed 7 --level 1 --out " + Q(dir_ / "big.dat")), 0);
  EXPECT_EQ(Count(dir_ / "big.dat"), 2500);
}

}  // namespace
}  // namespace lexra::pack
