/*
 * Checks how ReadWholeFile and ReadFileWithin fill a string from a path. A regular file gives
 * every byte. A missing file, a failure or a refusal each leave the string empty. The limit admits
 * a file of exactly that size. FIFOs, devices and directories are refused before any read. Each
 * test works in its own scratch directory from ScratchDirTest. The case that could block or read
 * without end runs under RunWithin, and the permission case runs under RunUnprivileged, where the
 * file's permissions are in force.
 */
#include "data/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "support/scratch_dir.h"
#include "support/unprivileged.h"
#include "support/within_deadline.h"

namespace lexra {
namespace {

namespace fs = std::filesystem;

class ReadWholeFileTest : public lexra::testing::ScratchDirTest {};

TEST_F(ReadWholeFileTest, ExistingFile_GivesEveryByte) {
  // 200,000 bytes with a NUL at 7 and a CR at 100,000: a read that stopped at a NUL or changed
  // line ends would not compare equal.
  std::string bytes(200000, 'x');
  bytes[7] = '\0';
  bytes[100000] = '\r';
  lexra::testing::WriteFile(dir_ / "f", bytes);
  // The output starts as "old" so the check shows it is replaced, not appended to; the failing
  // cases below show it is cleared.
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

TEST_F(ReadWholeFileTest, Limit_FileOfThatSizeIsReadOneByteMoreIsRefused) {
  lexra::testing::WriteFile(dir_ / "f", std::string(1000, 'x'));
  std::string text = "old";
  const ReadResult fits = ReadFileWithin(dir_ / "f", 1000, text);
  EXPECT_EQ(fits.outcome, ReadOutcome::Read);
  EXPECT_EQ(text.size(), 1000u);
  // The same 1000 bytes with a limit of 999 are refused as TooLarge, and the "old" text from
  // before is not kept either.
  const ReadResult over = ReadFileWithin(dir_ / "f", 999, text);
  EXPECT_EQ(over.outcome, ReadOutcome::Failed);
  EXPECT_EQ(over.failure, ReadFailure::TooLarge);
  EXPECT_EQ(text, "");
}

// A FIFO without a writer would wait for one for ever, and /dev/zero never
// ends: both are refused unread, as is a directory, also behind a link. A
// link to nothing reads as a missing file.
TEST_F(ReadWholeFileTest, NotRegularFiles_RefusedWithoutWaitingOrReading) {
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  fs::create_symlink(dir_ / "fifo", dir_ / "to-fifo");
  fs::create_symlink("/dev/zero", dir_ / "to-zero");
  fs::create_directory(dir_ / "dir");
  fs::create_symlink(dir_ / "nothing", dir_ / "to-nothing");
  const fs::path dir = dir_;
  // RunWithin runs the lambda and reports how the run ended; a FIFO open that waited for a writer,
  // or a read of /dev/zero to its end, would keep it from ending as Passed.
  const auto end = lexra::testing::RunWithin(
      5,
      [&dir] {
        bool ok = true;
        for (const char* name : {"fifo", "to-fifo", "to-zero", "dir", "/dev/zero", "/dev/null"}) {
          std::string text = "old";
          // Names starting with '/' are taken as absolute device paths, the rest in the scratch
          // directory; the 1 MiB limit alone would not stop /dev/zero, so the reason must be
          // NotRegularFile.
          const ReadResult r = ReadFileWithin(name[0] == '/' ? fs::path(name) : dir / name, 1 << 20, text);
          ok = ok && r.outcome == ReadOutcome::Failed && r.failure == ReadFailure::NotRegularFile && text.empty();
          ok = ok && ReadWholeFile(name[0] == '/' ? fs::path(name) : dir / name, text) == ReadOutcome::Failed;
        }
        std::string text;
        // A link whose target does not exist reads as Missing, not Failed.
        return ok && ReadWholeFile(dir / "to-nothing", text) == ReadOutcome::Missing;
      },
      512u << 20);
  EXPECT_EQ(end, lexra::testing::ChildEnd::Passed);
}

TEST_F(ReadWholeFileTest, UnreadableFile_FailsWithTheSystemsReason) {
  lexra::testing::WriteFile(dir_ / "f", "x");
  // perms::none clears every permission bit; only an unprivileged process is then refused, and the
  // reason must be the system's permission_denied.
  fs::permissions(dir_ / "f", fs::perms::none);
  const fs::path path = dir_ / "f";
  EXPECT_TRUE(lexra::testing::RunUnprivileged([&path] {
    std::string text;
    const ReadResult r = ReadFileWithin(path, 100, text);
    return r.outcome == ReadOutcome::Failed && r.failure == ReadFailure::System &&
           r.error == std::errc::permission_denied;
  }));
}

}  // namespace
}  // namespace lexra
