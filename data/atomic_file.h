// Replacing a file's whole content without ever leaving half of it behind.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace lexra {

// Writes `bytes` to a new temporary file in the directory of `path`,
// flushes it to disk and renames it over `path`. Returns true when the new
// content is in place; on any failure returns false, removes the temporary
// file and leaves `path` as it was. An existing file that this process may
// not write (a read-only file) is refused like any other failure.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);
// The same, and on failure sets `error` to the reason (the failing system
// call's errno, or is_a_directory for a directory in the file's place), so
// the caller can tell the user why; on success `error` is cleared.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::error_code& error);

}  // namespace lexra
