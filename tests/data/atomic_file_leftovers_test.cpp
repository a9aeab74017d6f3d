// Temporary files left behind by saves that were killed: the next save of
// the same file removes those whose writer is gone, and nothing else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "data/atomic_file.h"
#include "data/user_words.h"
#include "settings/settings_file.h"
#include "support/scratch_dir.h"

namespace lexra {
namespace {

namespace fs = std::filesystem;
using lexra::testing::ReadFile;
using lexra::testing::WriteFile;

// The id of a process that has ended (and been reaped).
pid_t DeadPid() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

// A child that sleeps until it is killed; the destructor kills it.
struct LiveChild {
  pid_t pid = ::fork();
  LiveChild() {
    if (pid == 0) {
      for (;;) ::pause();
    }
  }
  ~LiveChild() {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
};

std::string Leftover(const std::string& target, pid_t pid, int n) {
  return "." + target + ".tmp-" + std::to_string(pid) + "-" + std::to_string(n) + "-123";
}

// Names in the directory that start with "." + target + ".tmp-".
std::vector<std::string> Temporaries(const fs::path& dir, const std::string& target) {
  std::vector<std::string> out;
  const std::string prefix = "." + target + ".tmp-";
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(prefix, 0) == 0) out.push_back(name);
  }
  return out;
}

class AtomicFileLeftoversTest : public lexra::testing::ScratchDirTest {};

TEST_F(AtomicFileLeftoversTest, WriteFileAtomically_LeftoversOfGoneWriters_AreRemovedOthersKept) {
  const pid_t dead = DeadPid();
  LiveChild live;
  const std::string deadA = Leftover("f.dat", dead, 0);
  const std::string deadB = Leftover("f.dat", dead, 7);
  const std::string liveOne = Leftover("f.dat", live.pid, 0);
  const std::string ownStale = Leftover("f.dat", ::getpid(), 99);  // an earlier process with our id
  const std::string otherFile = Leftover("g.dat", dead, 0);
  const std::string notOurs = ".f.dat.tmp-notapid";
  for (const std::string& name : {deadA, deadB, liveOne, ownStale, otherFile, notOurs}) {
    WriteFile(dir_ / name, std::string(200000, 'x'));
  }
  ASSERT_TRUE(WriteFileAtomically(dir_ / "f.dat", "new"));
  EXPECT_EQ(ReadFile(dir_ / "f.dat"), "new");
  EXPECT_FALSE(fs::exists(dir_ / deadA));
  EXPECT_FALSE(fs::exists(dir_ / deadB));
  EXPECT_FALSE(fs::exists(dir_ / ownStale));
  EXPECT_TRUE(fs::exists(dir_ / liveOne)) << "its writer still runs";
  EXPECT_TRUE(fs::exists(dir_ / otherFile)) << "a leftover of another file";
  EXPECT_TRUE(fs::exists(dir_ / notOurs)) << "not a name the writer makes";
}

TEST_F(AtomicFileLeftoversTest, WriteFileAtomically_LeftoverLockedByAWriter_IsKept) {
  // A writer whose id this system cannot see (another container sharing the
  // directory) still holds its lock while it writes.
  const std::string name = Leftover("f.dat", DeadPid(), 1);
  WriteFile(dir_ / name, "partial");
  const int fd = ::open((dir_ / name).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    ::flock(fd, LOCK_EX);
    for (;;) ::pause();
  }
  // Wait until the child holds the lock (our own attempt then fails).
  const int probe = ::open((dir_ / name).c_str(), O_RDONLY | O_CLOEXEC);
  while (::flock(probe, LOCK_EX | LOCK_NB) == 0) {
    ::flock(probe, LOCK_UN);
    ::usleep(1000);
  }
  ::close(probe);
  EXPECT_TRUE(WriteFileAtomically(dir_ / "f.dat", "new"));
  EXPECT_TRUE(fs::exists(dir_ / name));
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  ::close(fd);
  EXPECT_TRUE(WriteFileAtomically(dir_ / "f.dat", "newer"));
  EXPECT_FALSE(fs::exists(dir_ / name));
}

// Children save "Lexra_en.dat" and "Lexra.ini" over and over and are killed
// at random moments, as a user might kill the program while it saves.
TEST_F(AtomicFileLeftoversTest, SavesKilledTwoHundredTimes_LeaveAtMostTheLastOnesTemporaries) {
  std::mt19937 random(42);
  const std::string userText(200000, 'a');
  std::map<std::string, std::size_t> seenAtMost;
  for (int kill = 0; kill < 200; ++kill) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(ready[0]);
      SettingsFile settings = OpenSettings(dir_);
      bool told = false;
      for (int i = 0;; ++i) {
        SaveUserWordText(UserWordKind::English, userText + std::to_string(i), dir_);
        settings.WriteInteger("WordsBefore", i);
        if (!told) {
          told = ::write(ready[1], "x", 1) == 1;
        }
      }
    }
    ::close(ready[1]);
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);  // it has saved at least once
    ::close(ready[0]);
    ::usleep(static_cast<useconds_t>(random() % 3000));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    for (const char* target : {"Lexra_en.dat", "Lexra.ini"}) {
      // Each interrupted save leaves at most one file, and the next save
      // removes it: never more than one is there.
      const std::size_t n = Temporaries(dir_, target).size();
      EXPECT_LE(n, 1u) << target << " after kill " << kill;
      seenAtMost[target] = std::max(seenAtMost[target], n);
    }
  }
  // Both files are whole: the user file one complete version, the settings
  // file parseable with its key.
  const std::string user = ReadFile(dir_ / "Lexra_en.dat");
  EXPECT_EQ(user.substr(0, userText.size()), userText);
  SettingsFile settings = OpenSettings(dir_);
  EXPECT_NE(settings.ReadInteger("WordsBefore", 123456789), 123456789u);
  RecordProperty("MostTemporariesOfLexraEn", static_cast<int>(seenAtMost["Lexra_en.dat"]));
}

}  // namespace
}  // namespace lexra
