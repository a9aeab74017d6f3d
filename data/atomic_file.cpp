#include "data/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <random>
#include <string>
#include <system_error>

namespace lexra {
namespace {

// A name no other writer picks: the target's name, the process id, a
// counter and a random number. O_EXCL makes a clash fail instead of sharing.
std::string TempName(const std::filesystem::path& target) {
  static std::atomic<std::uint64_t> counter{0};
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::string name = ".";
  name += target.filename().string();
  name += ".tmp-";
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
  fs::path target = path;
  // Writing through a symbolic link replaces the file it points to, not the link.
  if (fs::is_symlink(target, ec)) {
    fs::path resolved = fs::weakly_canonical(target, ec);
    if (ec) return fail(ec);
    target = resolved;
  }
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

  fs::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = dir / TempName(target);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return failErrno();
  }
  if (fd < 0) return fail(std::make_error_code(std::errc::file_exists));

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
