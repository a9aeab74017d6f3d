// Opening and reading files: every file the core reads goes through here.
//
// The core runs on POSIX systems (paths are byte strings handed to the
// system as they are); the atomic writer in data/atomic_file.h is POSIX as
// well. A port to another system replaces these two files.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace lexra {

// Opens `path` for binary reading; nullptr (with errno set) when it cannot
// be opened. The caller closes the file.
std::FILE* OpenForReading(const std::filesystem::path& path) noexcept;

enum class ReadOutcome {
  Read,     // the whole content is in `text`
  Missing,  // the file does not exist
  Failed,   // it exists but could not be opened or read whole, or does not fit in memory
};

// Reads the whole file at `path` into `text`. On any outcome but Read,
// `text` is empty. Never throws: a file too large for memory is Failed.
ReadOutcome ReadWholeFile(const std::filesystem::path& path, std::string& text) noexcept;

}  // namespace lexra
