#include "data/file_io.h"

#include <cerrno>
#include <memory>
#include <new>
#include <stdexcept>

namespace lexra {

std::FILE* OpenForReading(const std::filesystem::path& path) noexcept {
  return std::fopen(path.c_str(), "rb");
}

ReadOutcome ReadWholeFile(const std::filesystem::path& path, std::string& text) noexcept {
  text.clear();
  struct Closer {
    void operator()(std::FILE* f) const noexcept { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file(OpenForReading(path));
  if (!file) return errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
  try {
    char buffer[1 << 16];
    for (;;) {
      const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
      text.append(buffer, n);
      if (n < sizeof buffer) break;
    }
  } catch (const std::bad_alloc&) {
    text = std::string();
    return ReadOutcome::Failed;
  } catch (const std::length_error&) {
    text = std::string();
    return ReadOutcome::Failed;
  }
  if (std::ferror(file.get())) {
    text = std::string();
    return ReadOutcome::Failed;
  }
  return ReadOutcome::Read;
}

}  // namespace lexra
