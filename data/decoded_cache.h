// The decoded-data cache: the two line lists of a packed dictionary as the
// loader builds them, kept in a file that later runs map instead of
// decompressing the packed file again. The format is described in
// docs/cache-format.md.
//
// Contract: a cache file is never trusted. Its header, its identity of the
// packed file, a checksum of its whole content and every offset in it are
// checked before any line is used; a file that fails any check is simply
// not used (the packed file is decoded and the cache written anew). Writing
// is best effort: a directory that cannot be written costs the next run the
// decoding, nothing more. Never throws.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "data/dictionary_set.h"

namespace lexra {

// What a cache is keyed by: the packed file as the system describes it,
// and a hash of its first and last 4 KiB (the trailer, with the sizes of
// its blocks, among them; a small file whole). A replaced or rewritten
// file changes its inode or its change time even when its size and
// modification time are put back, so a cache of another content never
// matches.
struct PackedIdentity {
  std::uint64_t size = 0;
  std::uint64_t modifiedNs = 0;
  std::uint64_t changedNs = 0;
  std::uint64_t inode = 0;
  std::uint64_t edgeHash = 0;

  friend bool operator==(const PackedIdentity&, const PackedIdentity&) = default;
};

// The identity of the open packed file `fd` (its edges are read with
// pread); false when it cannot be had (then no cache is used).
bool IdentifyPackedFile(int fd, PackedIdentity& identity) noexcept;

// The cache file of the packed file `fileName` in `dataDir`, kept in
// `cacheDir`: "FILE.cache" when the cache lives beside the packed files
// (portable mode), "FILE-HASH.cache" otherwise, HASH naming the data
// directory so that two installations do not take turns at one file.
// Empty when `cacheDir` is empty (no cache).
std::filesystem::path DecodedCachePath(const std::filesystem::path& cacheDir, const std::filesystem::path& dataDir,
                                       std::string_view fileName);

// Why a cache was not used.
enum class CacheReadOutcome {
  Used,       // the lists come from the cache
  Missing,    // no cache file (or it cannot be opened)
  Stale,      // a cache of another packed file or of another version of it
  Damaged,    // wrong magic or version, truncated, checksum or structure wrong
};

// Maps the cache file at `path` and, when every check passes for the
// packed file of `identity`, fills both lists with views of the mapping
// (they keep it alive). On any other outcome both lists are left empty.
CacheReadOutcome ReadDecodedCache(const std::filesystem::path& path, const PackedIdentity& identity,
                                  TextLines& headwords, TextLines& meanings) noexcept;

// The same checks on a cache file held in memory; the lists then view
// `bytes`, which must outlive them. `checkHashes` false skips the
// checksums of the header and the content (the fuzzer, to reach the
// structure checks behind them).
CacheReadOutcome ParseDecodedCache(std::span<const std::uint8_t> bytes, const PackedIdentity& identity,
                                   TextLines& headwords, TextLines& meanings, bool checkHashes = true) noexcept;

// Writes the cache of `identity`'s packed file: a temporary file in the
// cache's directory renamed over `path`, so a reader sees the old file or
// the new one whole, and two writers at once each put a whole file in
// place. Not flushed to disk: a file cut short by a crash fails its
// checksum. With `createDir`, a missing directory is made (mode 0700).
// False when it could not be written.
bool WriteDecodedCache(const std::filesystem::path& path, const PackedIdentity& identity, const TextLines& headwords,
                       const TextLines& meanings, bool createDir) noexcept;

// The cache file's bytes, as WriteDecodedCache writes them (tests, fuzzer
// seeds).
std::string BuildDecodedCache(const PackedIdentity& identity, const TextLines& headwords, const TextLines& meanings);

}  // namespace lexra
