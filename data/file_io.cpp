#include "data/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <new>
#include <stdexcept>

namespace lexra {
namespace {

ReadResult Refused(ReadFailure why, std::string& text) {
  text = std::string();
  return {ReadOutcome::Failed, why, {}};
}

ReadResult SystemFailure(int error, std::string& text) {
  text = std::string();
  return {ReadOutcome::Failed, ReadFailure::System, std::error_code(error, std::generic_category())};
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const noexcept { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::FILE* OpenForReading(const std::filesystem::path& path) noexcept {
  return std::fopen(path.c_str(), "rb");
}

ReadResult ReadFileWithin(const std::filesystem::path& path, std::size_t maxBytes, std::string& text) noexcept {
  text.clear();
  // What the name stands for is looked at before it is opened: opening a
  // FIFO waits for a writer, and opening some devices does something.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return {ReadOutcome::Missing, ReadFailure::None, {}};
    return SystemFailure(errno, text);
  }
  if (!S_ISREG(st.st_mode)) return Refused(ReadFailure::NotRegularFile, text);

  // The name may have been given to something else since: O_NONBLOCK keeps
  // the open of a FIFO from waiting (it means nothing for a regular file),
  // and what was opened is looked at again.
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return {ReadOutcome::Missing, ReadFailure::None, {}};
    return SystemFailure(errno, text);
  }
  if (::fstat(fd.get(), &st) != 0) return SystemFailure(errno, text);
  if (!S_ISREG(st.st_mode)) return Refused(ReadFailure::NotRegularFile, text);
  if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    return Refused(ReadFailure::TooLarge, text);
  }

  try {
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
      // One byte past the limit tells a file that grew from one that fits.
      const std::size_t room = maxBytes - text.size() + 1;
      const ssize_t n = ::read(fd.get(), buffer, room < sizeof buffer ? room : sizeof buffer);
      if (n < 0) {
        if (errno == EINTR) continue;
        return SystemFailure(errno, text);
      }
      if (n == 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
      if (text.size() > maxBytes) return Refused(ReadFailure::TooLarge, text);
    }
  } catch (const std::bad_alloc&) {
    return SystemFailure(ENOMEM, text);
  } catch (const std::length_error&) {
    return SystemFailure(ENOMEM, text);
  }
  return {ReadOutcome::Read, ReadFailure::None, {}};
}

ReadOutcome ReadWholeFile(const std::filesystem::path& path, std::string& text) noexcept {
  return ReadFileWithin(path, std::numeric_limits<std::size_t>::max() - 1, text).outcome;
}

}  // namespace lexra
