// Running a piece of a test that must end by itself in time.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace lexra::testing {

enum class ChildEnd { Passed, Failed, TimedOut };

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LEXRA_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define LEXRA_TEST_SANITIZED 1
#endif
#endif

// Runs `body` in a child process that the system ends after `seconds`
// (SIGALRM), and waits for it. What the child does (say, wait forever on a
// FIFO or read an endless device) can neither hang nor harm the test. With
// `maxAddressSpace`, the child's address space is limited to that many bytes
// too, so a child that reads without end fails soon instead of filling the
// machine's memory (not in sanitizer builds, which reserve vast ranges).
inline ChildEnd RunWithin(unsigned seconds, const std::function<bool()>& body, rlim_t maxAddressSpace = 0) {
  const pid_t pid = ::fork();
  if (pid < 0) return ChildEnd::Failed;
  if (pid == 0) {
#ifndef LEXRA_TEST_SANITIZED
    if (maxAddressSpace > 0) {
      const rlimit limit{maxAddressSpace, maxAddressSpace};
      ::setrlimit(RLIMIT_AS, &limit);
    }
#else
    (void)maxAddressSpace;
#endif
    ::signal(SIGALRM, SIG_DFL);
    ::alarm(seconds);
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return ChildEnd::Failed;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return ChildEnd::TimedOut;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildEnd::Passed : ChildEnd::Failed;
}

}  // namespace lexra::testing
