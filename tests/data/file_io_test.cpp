#include "data/file_io.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scratch_dir.h"

namespace lexra {
namespace {

class ReadWholeFileTest : public lexra::testing::ScratchDirTest {};

TEST_F(ReadWholeFileTest, ExistingFile_GivesEveryByte) {
  std::string bytes(200000, 'x');
  bytes[7] = '\0';
  bytes[100000] = '\r';
  lexra::testing::WriteFile(dir_ / "f", bytes);
  std::string text = "old";
  EXPECT_EQ(ReadWholeFile(dir_ / "f", text), ReadOutcome::Read);
  EXPECT_EQ(text, bytes);
}

TEST_F(ReadWholeFileTest, MissingFile_IsMissingAndEmpty) {
  std::string text = "old";
  EXPECT_EQ(ReadWholeFile(dir_ / "none", text), ReadOutcome::Missing);
  EXPECT_EQ(text, "");
}

TEST_F(ReadWholeFileTest, Directory_FailsAndIsEmpty) {
  std::string text = "old";
  EXPECT_EQ(ReadWholeFile(dir_, text), ReadOutcome::Failed);
  EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace lexra
