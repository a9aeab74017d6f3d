// Opening and reading files: every file the core reads goes through here.
//
// The core runs on POSIX systems (paths are byte strings handed to the
// system as they are); the atomic writer in data/atomic_file.h is POSIX as
// well. A port to another system replaces these two files.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

namespace lexra {

// Opens `path` for binary reading; nullptr (with errno set) when it cannot
// be opened. The caller closes the file.
std::FILE* OpenForReading(const std::filesystem::path& path) noexcept;

enum class ReadOutcome {
  Read,     // the whole content is in `text`
  Missing,  // the file does not exist (a link to nothing counts as missing)
  Failed,   // it exists but was refused, could not be opened or read whole, or does not fit in memory
};

// Why a read Failed.
enum class ReadFailure {
  None,            // the outcome is Read or Missing
  NotRegularFile,  // a directory, FIFO, socket or device, also behind a link
  TooLarge,        // more bytes than the caller takes
  System,          // the system would not open or read it, or memory ran out: `error` says why
};

struct ReadResult {
  ReadOutcome outcome = ReadOutcome::Missing;
  ReadFailure failure = ReadFailure::None;
  std::error_code error;  // with ReadFailure::System
};

// Reads the file at `path` into `text` when it is a regular file of at most
// `maxBytes` bytes. Anything else is refused without waiting and without
// reading it: a FIFO is never opened in a way that waits for a writer, and a
// device such as /dev/zero is never read. A file that is (or grows) larger
// than `maxBytes` is refused after reading at most `maxBytes` + 1 bytes. On
// any outcome but Read, `text` is empty. Never throws.
ReadResult ReadFileWithin(const std::filesystem::path& path, std::size_t maxBytes, std::string& text) noexcept;

// Reads the whole regular file at `path` into `text`, as ReadFileWithin does
// without a limit of its own. On any outcome but Read, `text` is empty.
// Never throws: a file too large for memory is Failed.
ReadOutcome ReadWholeFile(const std::filesystem::path& path, std::string& text) noexcept;

}  // namespace lexra
