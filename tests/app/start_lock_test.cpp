#include "app/start_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/scratch_dir.h"

namespace lexra {
namespace {

using lexra::testing::ScratchDirTest;

// Two starts at the same moment: the second waits while the first holds
// the lock, and gets it once the first lets go or ends, however it ends.
TEST_F(ScratchDirTest, StartLock_ASecondStartWaitsForTheFirstAndAnEndedHolderLeavesNoLock) {
  const std::string path = (dir_ / "lexra.lock").string();
  {
    StartLock first(path, 1000);
    ASSERT_TRUE(first.Held());
    const StartLock second(path, 50);
    EXPECT_FALSE(second.Held());
  }
  EXPECT_TRUE(StartLock(path, 0).Held());

  // A holder killed while it holds the lock.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    StartLock held(path, 1000);
    const char c = held.Held() ? 'y' : 'n';
    if (::write(ready[1], &c, 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_FALSE(StartLock(path, 20).Held());
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  EXPECT_TRUE(StartLock(path, 1000).Held());
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
}  // namespace lexra
