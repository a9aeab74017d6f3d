// Plays a hostile local program against the one-window socket.
//
//   socket_peer flood PATH COUNT SECONDS
//     Opens COUNT connections to PATH that never send a byte, as fast as it
//     can (raising its own descriptor limit to hold them all), and prints
//       opened N refused R in MS ms
//     when it has tried them all. Then it waits up to SECONDS for the other
//     end to drop them and prints
//       dropped D of N in MS ms
//     (counted from the first connection). Exits with 0 when every opened
//     connection was dropped, 1 when some were still open, 2 on bad usage.
//
//   socket_peer listen PATH LOG
//     Listens on PATH as another program might: appends every byte it
//     receives to LOG and answers each connection with a forged status line
//     ("ok 6\nforged"). Runs until killed.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

bool MakeAddress(const char* path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  if (std::strlen(path) >= sizeof addr.sun_path) return false;
  std::strcpy(addr.sun_path, path);
  return true;
}

// One connection, or -1. A listener whose queue is full makes connect()
// wait; the send timeout bounds that wait to 2 s.
int ConnectOnce(const sockaddr_un& addr) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const timeval timeout{2, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int Flood(const char* path, long count, long seconds) {
  sockaddr_un addr{};
  if (!MakeAddress(path, addr) || count < 1 || seconds < 0) return 2;
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < static_cast<rlim_t>(count) + 64) {
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, static_cast<rlim_t>(count) + 64);
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
  const Clock::time_point start = Clock::now();
  std::vector<int> open;
  long refused = 0;
  for (long i = 0; i < count; ++i) {
    const int fd = ConnectOnce(addr);
    if (fd < 0) {
      ++refused;
    } else {
      open.push_back(fd);
    }
  }
  std::printf("opened %zu refused %ld in %lld ms\n", open.size(), refused, MsSince(start));
  std::fflush(stdout);

  // A connection counts as dropped once reading it gives end of file or an
  // error; nothing else can arrive, since nothing was asked.
  std::vector<pollfd> fds;
  for (const int fd : open) fds.push_back({fd, POLLIN, 0});
  std::size_t dropped = 0;
  const Clock::time_point until = Clock::now() + std::chrono::seconds(seconds);
  while (dropped < open.size()) {
    const long long left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) break;
    if (::poll(fds.data(), fds.size(), static_cast<int>(std::min<long long>(left, 100))) < 0 &&
        errno != EINTR) {
      break;
    }
    for (pollfd& p : fds) {
      if (p.fd < 0 || p.revents == 0) continue;
      char byte = 0;
      if ((p.revents & (POLLHUP | POLLERR)) != 0 || ::recv(p.fd, &byte, 1, MSG_DONTWAIT) <= 0) {
        ::close(p.fd);
        p.fd = -1;
        ++dropped;
      }
    }
  }
  std::printf("dropped %zu of %zu in %lld ms\n", dropped, open.size(), MsSince(start));
  std::fflush(stdout);
  for (const pollfd& p : fds) {
    if (p.fd >= 0) ::close(p.fd);
  }
  return dropped == open.size() ? 0 : 1;
}

int Listen(const char* path, const char* logPath) {
  sockaddr_un addr{};
  if (!MakeAddress(path, addr)) return 2;
  const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (server < 0 || ::bind(server, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
      ::chmod(path, 0777) != 0 || ::listen(server, 16) != 0) {
    std::perror("socket_peer listen");
    return 1;
  }
  std::FILE* log = std::fopen(logPath, "ab");
  if (log == nullptr) return 1;
  while (true) {
    const int client = ::accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    // Whatever comes within 2 s is kept, then the forged answer goes back.
    const timeval timeout{2, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string received;
    char buffer[4096];
    while (received.find("end\n") == std::string::npos && received.size() < (1u << 20)) {
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      received.append(buffer, static_cast<std::size_t>(n));
    }
    std::fwrite(received.data(), 1, received.size(), log);
    std::fflush(log);
    static constexpr char kForged[] = "ok 6\nforged";
    [[maybe_unused]] const ssize_t sent = ::send(client, kForged, sizeof kForged - 1, MSG_NOSIGNAL);
    ::close(client);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "flood") == 0) {
    return Flood(argv[2], std::strtol(argv[3], nullptr, 10), std::strtol(argv[4], nullptr, 10));
  }
  if (argc == 4 && std::strcmp(argv[1], "listen") == 0) return Listen(argv[2], argv[3]);
  std::fprintf(stderr, "usage: socket_peer flood PATH COUNT SECONDS | listen PATH LOG\n");
  return 2;
}
