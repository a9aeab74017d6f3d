// The lexra-pack program itself: exit status and the files it writes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/dictionary_set.h"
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
    const std::string command =
        std::string("'") + LEXRA_PACK_EXE + "' " + args + " >'" + (dir_ / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Q(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

  void WriteFixture() {
    const auto f =
        MakeDictd({{"cat", "cat <n>\nkucing\na pet\n"}, {"dining room", "dining room <n>\nkamar makan\n"}});
    WriteFile(dir_ / "t.index", f.index);
    WriteFile(dir_ / "t.dict.dz", Gzip(f.data));
  }

  std::int32_t Count(const std::filesystem::path& file) {
    TextLines h;
    TextLines m;
    return ReadPackedFile(file, h, m).count;
  }
};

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
    EXPECT_EQ(Run(args), 2) << args;
  }
}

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
  EXPECT_EQ(Count(out / "DataEn.dat"), 2);
  EXPECT_EQ(Count(out / "DataId.dat"), 2);
  EXPECT_EQ(Count(out / "DataPr.dat"), 1);
  const auto date = ReadPackedDataDate("DataId.dat", out);
  ASSERT_TRUE(date);
  EXPECT_EQ(FormatIsoDate(*DateOfDayCount(*date)), "2023-04-05");
  EXPECT_EQ(Run("info " + Q(out / "DataEn.dat") + " " + Q(out / "DataPr.dat")), 0);
}

TEST_F(PackCliTest, SyntheticWritesTheRequestedEntries) {
  ASSERT_EQ(Run("synthetic --entries 2500 --seed 7 --level 1 --out " + Q(dir_ / "big.dat")), 0);
  EXPECT_EQ(Count(dir_ / "big.dat"), 2500);
}

}  // namespace
}  // namespace lexra::pack
