/*
 * Takes the start lock by retrying a non-blocking flock every 5 ms until it succeeds or the
 * deadline passes; the open descriptor keeps the lock until the object is destroyed.
 */
#include "app/start_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace lexra {

StartLock::StartLock(const std::string& path, int timeoutMs) {
  // With O_NOFOLLOW, a symbolic link at `path` makes the open fail, so fd_ stays -1 and Held()
  // stays false.
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) return;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      held_ = true;
      return;
    }
    // Any error other than contention or an interruption gives up at once; a timeoutMs of 0 still
    // makes exactly one attempt.
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= end) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

StartLock::~StartLock() {
  if (fd_ >= 0) ::close(fd_);  // drops the lock
}

}  // namespace lexra
