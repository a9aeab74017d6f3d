// The lock that keeps two starts at the same moment from both becoming the
// window: the second waits until the first listens, then asks it.
#pragma once

#include <string>

namespace lexra {

// An exclusive advisory lock (flock) on the file `path`, made if missing
// (mode 0600). The system drops it when the holder ends, however it ends,
// so a crashed start never blocks the next one, and taking it writes
// nothing: no disk flush on the way to the first frame.
class StartLock {
 public:
  // Tries for up to `timeoutMs` to take the lock. Held() tells whether it
  // was taken; a start that could not take it goes on without it.
  StartLock(const std::string& path, int timeoutMs);
  ~StartLock();
  StartLock(const StartLock&) = delete;
  StartLock& operator=(const StartLock&) = delete;

  bool Held() const noexcept { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace lexra
