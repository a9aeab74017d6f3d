/*
 * Checks WriteFileAtomically, which is expected to replace a file's whole content or leave it as
 * it was, against new files, existing ones, failing directories, write errors and symbolic links.
 * Every test works in ScratchDirTest's dir_, and Entries() counts what is left there, so a count
 * of 1 shows no temporary file remains after success or failure. Some tests lower RLIMIT_FSIZE or
 * drop privileges to force a failure and restore the process state before asserting. The overload
 * taking an error_code is expected to set the cause on failure and clear it on success.
 */
#include "data/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

#include "support/scratch_dir.h"
#include "support/unprivileged.h"

namespace lexra {
namespace {

namespace fs = std::filesystem;

using lexra::testing::ReadFile;
using lexra::testing::RunUnprivileged;
using lexra::testing::WriteFile;

class AtomicFileTest : public lexra::testing::ScratchDirTest {
 protected:
  // Counts every entry in dir_, hidden temporary names included, since directory_iterator skips
  // only the dot entries.
  std::size_t Entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }
};

TEST_F(AtomicFileTest, NewFileGetsExactBytes) {
  // Seven bytes with a CR LF, an embedded NUL and a byte above 127; the length constructor keeps
  // the NUL, where a plain literal would stop at it.
  const std::string bytes("a\r\nb\0c\xFF", 7);
  ASSERT_TRUE(WriteFileAtomically(dir_ / "f.dat", bytes));
  EXPECT_EQ(ReadFile(dir_ / "f.dat"), bytes);
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(AtomicFileTest, ExistingFileReplacedWholeAndKeepsPermissions) {
  WriteFile(dir_ / "f.dat", "a much longer old content");
  fs::permissions(dir_ / "f.dat", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(WriteFileAtomically(dir_ / "f.dat", "new"));
  EXPECT_EQ(ReadFile(dir_ / "f.dat"), "new");
  // The replacement must take on the old file's mode, here 0640, rather than a default one.
  EXPECT_EQ(fs::status(dir_ / "f.dat").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(AtomicFileTest, EmptyContentTruncates) {
  WriteFile(dir_ / "f.dat", "old");
  ASSERT_TRUE(WriteFileAtomically(dir_ / "f.dat", ""));
  EXPECT_EQ(fs::file_size(dir_ / "f.dat"), 0u);
}

TEST_F(AtomicFileTest, MissingDirectoryFails) {
  EXPECT_FALSE(WriteFileAtomically(dir_ / "missing" / "f.dat", "x"));
  // Missing parent directories are not created.
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(AtomicFileTest, TargetIsDirectoryFailsAndLeavesIt) {
  fs::create_directory(dir_ / "f.dat");
  WriteFile(dir_ / "f.dat" / "inside", "keep");
  EXPECT_FALSE(WriteFileAtomically(dir_ / "f.dat", "x"));
  EXPECT_EQ(ReadFile(dir_ / "f.dat" / "inside"), "keep");
  EXPECT_EQ(Entries(), 1u);  // no temporary file left behind
}

TEST_F(AtomicFileTest, ReadOnlyDirectoryFailsAndOldFileUntouched) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
  WriteFile(dir_ / "f.dat", "old");
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(WriteFileAtomically(dir_ / "f.dat", "new"));
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ(ReadFile(dir_ / "f.dat"), "old");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(AtomicFileTest, ReadOnlyFileRefusedAndLeftUntouched) {
  // A file the user made read-only cannot be opened for writing, so the save
  // fails; a writable directory must not let the rename replace it anyway.
  WriteFile(dir_ / "f.dat", "old");
  fs::permissions(dir_ / "f.dat", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The directory is opened to everyone so that only the file's own mode can stop the unprivileged
  // writer.
  fs::permissions(dir_, fs::perms::all);
  // This first shows that a child can run at all, so a failure on the next call means the save
  // went through, not that no child ran.
  ASSERT_TRUE(RunUnprivileged([] { return true; })) << "cannot run a child process without privileges";
  const fs::path target = dir_ / "f.dat";
  // The lambda reports success only when the save fails.
  EXPECT_TRUE(RunUnprivileged([&] { return !WriteFileAtomically(target, "new"); }));
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(AtomicFileTest, WriteFailingHalfwayLeavesOldFileUntouched) {
  // A file size limit makes the write fail part way, as a full disk would,
  // and works for root too.
  WriteFile(dir_ / "f.dat", "old words");
  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  small.rlim_cur = 4096;
  // SIGXFSZ is ignored so that passing the 4096-byte limit makes the write fail with an error
  // instead of ending the process; limit and handler are restored before the expectations.
  const auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool ok = WriteFileAtomically(dir_ / "f.dat", std::string(100000, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(ReadFile(dir_ / "f.dat"), "old words");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(AtomicFileTest, FailureReasonNamesTheCause) {
  // The reason is what the user is told when his words cannot be saved.
  fs::create_directory(dir_ / "dir.dat");
  struct Case {
    fs::path target;
    std::errc reason;
  };
  const Case cases[] = {
      {dir_ / "dir.dat", std::errc::is_a_directory},
      {dir_ / "missing" / "f.dat", std::errc::no_such_file_or_directory},
  };
  for (const Case& c : cases) {
    // error starts as io_error so the check proves the call overwrote it with the real cause.
    std::error_code error = std::make_error_code(std::errc::io_error);
    EXPECT_FALSE(WriteFileAtomically(c.target, "x", error)) << c.target;
    EXPECT_EQ(error, std::make_error_code(c.reason)) << c.target << ": " << error.message();
  }

  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  small.rlim_cur = 4096;
  const auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::error_code tooLarge;
  // 100000 bytes against the 4096-byte limit must come back as file_too_large.
  const bool ok = WriteFileAtomically(dir_ / "big.dat", std::string(100000, 'x'), tooLarge);
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(tooLarge, std::make_error_code(std::errc::file_too_large)) << tooLarge.message();

  // Success must reset a preset error to no error.
  std::error_code cleared = std::make_error_code(std::errc::io_error);
  EXPECT_TRUE(WriteFileAtomically(dir_ / "f.dat", "x", cleared));
  EXPECT_FALSE(cleared);
}

TEST_F(AtomicFileTest, TargetNotRegularFileRefused) {
  // A link to a device: the device is not replaced by a file, nor the link.
  if (!fs::exists("/dev/null")) GTEST_SKIP();
  // The link must stay a link and no temporary may remain, so Entries() stays 1.
  fs::create_symlink("/dev/null", dir_ / "f.dat");
  EXPECT_FALSE(WriteFileAtomically(dir_ / "f.dat", "new"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "f.dat"));
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(AtomicFileTest, WritesThroughSymlinkToItsTarget) {
  fs::create_directory(dir_ / "real");
  WriteFile(dir_ / "real" / "f.dat", "old");
  fs::create_symlink(dir_ / "real" / "f.dat", dir_ / "link.dat");
  // The save follows the link and changes the file it points to, leaving the link in place.
  ASSERT_TRUE(WriteFileAtomically(dir_ / "link.dat", "new"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.dat"));
  EXPECT_EQ(ReadFile(dir_ / "real" / "f.dat"), "new");
}

// A link to a file not made yet was once replaced by a regular file of its
// own. Through a chain of links, relative ones read from their own
// directory, the file is made where the last one points; a loop of links is
// refused. Every link stays a link.
TEST_F(AtomicFileTest, DanglingSymlink_FileIsMadeWhereItPoints) {
  fs::create_directory(dir_ / "real");
  // link.dat points to middle.dat, which points to real/f.dat relative to dir_; f.dat does not
  // exist yet.
  fs::create_symlink("middle.dat", dir_ / "link.dat");
  fs::create_symlink(fs::path("real") / "f.dat", dir_ / "middle.dat");
  ASSERT_TRUE(WriteFileAtomically(dir_ / "link.dat", "new"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.dat"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "middle.dat"));
  EXPECT_EQ(ReadFile(dir_ / "real" / "f.dat"), "new");
  // The second save goes through the same chain now that the final file exists.
  ASSERT_TRUE(WriteFileAtomically(dir_ / "link.dat", "newer"));
  EXPECT_EQ(ReadFile(dir_ / "real" / "f.dat"), "newer");

  fs::create_symlink("loop-b.dat", dir_ / "loop-a.dat");
  fs::create_symlink("loop-a.dat", dir_ / "loop-b.dat");
  std::error_code error;
  // Two links naming each other must fail with too_many_symbolic_link_levels rather than loop.
  EXPECT_FALSE(WriteFileAtomically(dir_ / "loop-a.dat", "x", error));
  EXPECT_EQ(error, std::make_error_code(std::errc::too_many_symbolic_link_levels)) << error.message();
  EXPECT_TRUE(fs::is_symlink(dir_ / "loop-a.dat"));

  fs::create_symlink(dir_ / "gone" / "f.dat", dir_ / "lost.dat");
  // A chain ending in a missing directory fails with no_such_file_or_directory, and that directory
  // is not made.
  EXPECT_FALSE(WriteFileAtomically(dir_ / "lost.dat", "x", error));
  EXPECT_EQ(error, std::make_error_code(std::errc::no_such_file_or_directory)) << error.message();
  EXPECT_TRUE(fs::is_symlink(dir_ / "lost.dat"));
  EXPECT_FALSE(fs::exists(dir_ / "gone"));
}

TEST_F(AtomicFileTest, RelativeNameUsesCurrentDirectory) {
  const fs::path old_cwd = fs::current_path();
  fs::current_path(dir_);
  // A bare name resolves against the current directory; the old one is restored before asserting
  // so a failure leaves later tests where they started.
  const bool ok = WriteFileAtomically("plain.dat", "x");
  fs::current_path(old_cwd);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ReadFile(dir_ / "plain.dat"), "x");
}

}  // namespace
}  // namespace lexra
