// The saver's thread: the newest text of each file is written, a burst is
// written once or a few times rather than once per change, Flush waits for
// the disk, a failure is reported, and nothing handed over is lost at the
// end.
#include "history/list_file_saver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "support/scratch_dir.h"

namespace lexra {
namespace {

using lexra::testing::ReadFile;

class ListFileSaverTest : public lexra::testing::ScratchDirTest {};

TEST_F(ListFileSaverTest, BurstOfChanges_EndsWithTheNewestTextOfEachFile) {
  ListFileSaver saver(dir_, MissingDirectory::Fail);
  for (int i = 0; i < 2000; ++i) {
    saver.Save("a.dat", "a" + std::to_string(i));
    if (i % 2 == 0) saver.Save("b.dat", "b" + std::to_string(i));
  }
  saver.Flush();
  EXPECT_EQ(ReadFile(dir_ / "a.dat"), "a1999");
  EXPECT_EQ(ReadFile(dir_ / "b.dat"), "b1998");
  // Texts that waited were replaced, not queued.
  EXPECT_LT(saver.Writes(), 3000u);
  EXPECT_GE(saver.Writes(), 2u);
}

TEST_F(ListFileSaverTest, FailedWrite_IsReported_AndTheEndWritesWhatWaits) {
  std::atomic<int> failures{0};
  {
    ListFileSaver saver(dir_ / "missing", MissingDirectory::Fail,
                        [&](const std::string& name, std::error_code why) {
                          EXPECT_EQ(name, "a.dat");
                          EXPECT_TRUE(why);
                          ++failures;
                        });
    saver.Save("a.dat", "x");
    saver.Flush();
    EXPECT_EQ(failures.load(), 1);
    EXPECT_EQ(saver.Writes(), 0u);
  }
  {
    ListFileSaver saver(dir_ / "made", MissingDirectory::Create);
    saver.Save("a.dat", "last");
  }  // no Flush: the destructor writes it
  EXPECT_EQ(ReadFile(dir_ / "made" / "a.dat"), "last");
}

}  // namespace
}  // namespace lexra
