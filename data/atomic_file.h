// Replacing a file's whole content without ever leaving half of it behind.
#pragma once

#include <filesystem>
#include <string_view>

namespace lexra {

// Writes `bytes` to a new temporary file in the directory of `path`,
// flushes it to disk and renames it over `path`. Returns true when the new
// content is in place; on any failure returns false, removes the temporary
// file and leaves `path` as it was. An existing file that this process may
// not write (a read-only file) is refused like any other failure.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace lexra
