// Running a piece of a test without root's right to write any file.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace lexra::testing {

// Runs `body` in a child process that, when started as root, first drops to
// the unprivileged uid and gid 65534, and gives its result: false also when
// the child could not be set up. Lets permission tests mean something when
// the suite runs as root.
inline bool RunUnprivileged(const std::function<bool()>& body) {
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace lexra::testing
