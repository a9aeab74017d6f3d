#include "data/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <system_error>

namespace lexra {
namespace {

// Temporary files are named "." + the target's name + ".tmp-" + the
// writer's process id + "-" + a counter + "-" + a random number.
std::string TempPrefix(const std::filesystem::path& target) {
  std::string prefix = ".";
  prefix += target.filename().string();
  prefix += ".tmp-";
  return prefix;
}

// The temporary files this process is writing right now: a leftover with
// this process's id that is not among them was left by an earlier process
// that had the same id.
std::mutex& InFlightMutex() {
  static std::mutex mutex;
  return mutex;
}
std::set<std::string>& InFlight() {
  static std::set<std::string> names;
  return names;
}

// A name no other writer picks: the target's name, the process id, a
// counter and a random number. O_EXCL makes a clash fail instead of sharing.
std::string TempName(const std::filesystem::path& target) {
  static std::atomic<std::uint64_t> counter{0};
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::string name = TempPrefix(target);
  name += std::to_string(::getpid());
  name += '-';
  name += std::to_string(counter.fetch_add(1));
  name += '-';
  name += std::to_string(random() & 0xFFFFFFu);
  return name;
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Makes the rename itself durable. Failing here changes nothing the caller
// can act on: the new content is already in place.
void SyncDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Whether the process that wrote a temporary file is gone: no process
// has its id (one that another user runs still counts as running).
bool WriterIsGone(const std::string& name, std::size_t prefixSize) {
  std::size_t at = prefixSize;
  long long pid = 0;
  for (; at < name.size() && name[at] >= '0' && name[at] <= '9' && pid < (1LL << 31); ++at) {
    pid = pid * 10 + (name[at] - '0');
  }
  if (at == prefixSize || at >= name.size() || name[at] != '-' || pid <= 0 || pid >= (1LL << 31)) {
    return false;  // not a name this writer makes
  }
  if (pid == ::getpid()) {
    std::lock_guard<std::mutex> lock(InFlightMutex());
    return InFlight().count(name) == 0;
  }
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes the temporary files that earlier saves of `target` left behind
// when they were interrupted (killed, or the machine went down), so they
// never pile up. Only files whose writer is gone are touched, and only
// while no one holds the lock a writer keeps on its file, so two programs
// saving at once never delete each other's files.
void RemoveLeftovers(const std::filesystem::path& dir, const std::filesystem::path& target) {
  namespace fs = std::filesystem;
  const std::string prefix = TempPrefix(target);
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    std::error_code typeError;
    if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
    if (!WriterIsGone(name, prefix.size())) continue;
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(it->path().c_str());
    ::close(fd);
  }
}

// Follows `path` through its symbolic links to the name that is not one,
// which need not exist: each link is read in turn, a relative one from its
// own directory. More links than the system follows in a row fail with
// too_many_symbolic_link_levels.
bool ResolveLinks(const std::filesystem::path& path, std::filesystem::path& target, std::error_code& error) {
  namespace fs = std::filesystem;
  constexpr int kMostLinks = 40;  // Linux's own limit for a path
  target = path;
  for (int links = 0;; ++links) {
    const fs::file_status own = fs::symlink_status(target, error);
    if (error && error != std::errc::no_such_file_or_directory) return false;
    error.clear();
    if (!fs::is_symlink(own)) return true;
    if (links == kMostLinks) {
      error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
      return false;
    }
    const fs::path points = fs::read_symlink(target, error);
    if (error) return false;
    if (points.empty()) {
      error = std::make_error_code(std::errc::no_such_file_or_directory);
      return false;
    }
    target = points.is_absolute() ? points : target.parent_path() / points;
  }
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  std::error_code ignored;
  return WriteFileAtomically(path, bytes, ignored);
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::error_code& error) {
  namespace fs = std::filesystem;
  error.clear();
  const auto fail = [&error](std::error_code why) {
    error = why ? why : std::make_error_code(std::errc::io_error);
    return false;
  };
  const auto failErrno = [&fail]() { return fail(std::error_code(errno, std::generic_category())); };
  std::error_code ec;
  // Writing through a symbolic link replaces the file it points to, not the
  // link; a link to nothing gets its file made where it points.
  fs::path target;
  if (!ResolveLinks(path, target, ec)) return fail(ec);
  const fs::file_status status = fs::status(target, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    return fail(std::make_error_code(fs::is_directory(status) ? std::errc::is_a_directory
                                                              : std::errc::invalid_argument));
  }
  // A file that could not be opened for writing (made read-only by its
  // owner) is refused: the rename would otherwise replace it all the same.
  if (fs::exists(status) && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return failErrno();

  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  RemoveLeftovers(dir, target);

  // The temporary file is known in this process from before it exists
  // until it is renamed or removed, and locked while it is written, so no
  // concurrent save takes it for a leftover.
  struct InFlightName {
    std::string name;
    ~InFlightName() {
      if (name.empty()) return;
      std::lock_guard<std::mutex> lock(InFlightMutex());
      InFlight().erase(name);
    }
  } inFlight;
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    const std::string name = TempName(target);
    {
      std::lock_guard<std::mutex> lock(InFlightMutex());
      if (!inFlight.name.empty()) InFlight().erase(inFlight.name);
      InFlight().insert(name);
      inFlight.name = name;
    }
    temp = dir / name;
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return failErrno();
  }
  if (fd < 0) return fail(std::make_error_code(std::errc::file_exists));
  ::flock(fd, LOCK_EX | LOCK_NB);  // held until the file is closed

  // The first step that fails names the reason; later steps are skipped.
  std::error_code why;
  const auto step = [&why](bool ok) {
    if (!ok && !why) why = std::error_code(errno, std::generic_category());
    return ok;
  };
  bool ok = true;
  if (fs::exists(status)) {
    // Keep the permissions the user gave the file; a new file gets the umask's.
    ok = step(::fchmod(fd, static_cast<mode_t>(status.permissions()) & 07777) == 0);
  }
  ok = ok && step(WriteAll(fd, bytes));
  ok = ok && step(::fsync(fd) == 0);
  ok = step(::close(fd) == 0) && ok;
  ok = ok && step(::rename(temp.c_str(), target.c_str()) == 0);
  if (!ok) {
    ::unlink(temp.c_str());
    return fail(why);
  }
  SyncDirectory(dir);
  return true;
}

}  // namespace lexra
