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
//
// The temporary file is named "." + the file's name + ".tmp-" + the
// writer's process id + "-..."; a save that is killed leaves it behind.
// Each save first removes such leftovers of the same file whose writer is
// no longer running (its process id is gone, or is this process's own and
// the file is not one this process is writing) and which no writer holds
// locked, so they never pile up and two programs saving at once never
// delete each other's files. Leftovers of other files are left alone.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);
// The same, and on failure sets `error` to the reason (the failing system
// call's errno, or is_a_directory for a directory in the file's place), so
// the caller can tell the user why; on success `error` is cleared.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::error_code& error);

}  // namespace lexra
