/*
 * Writes and reads a cache file holding two line lists, headwords and meanings, each stored as a
 * text section and a section of 32-bit line starts. LayOut places the four sections after a
 * 144-byte header at 8-byte-aligned offsets. Header and ContentHash record the packed file's
 * identity, each section's offset and length, and XXH3 checksums; BuildDecodedCache and WriteAll
 * emit the same bytes with zero padding. On reading, CheckHeader compares magic, version, header
 * hash and identity, then Parse bounds every section and checks the content hash before ViewLines
 * validates each index. The lists then view the bytes, and a shared owner keeps a mapping alive
 * while any view remains.
 */
#include "data/decoded_cache.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include "data/file_locations.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace lexra {
namespace {

namespace fs = std::filesystem;

// "LXDCACHE", then the layout version. A host that is not little-endian
// neither reads nor writes caches: the sections are its native integers.
constexpr char kMagic[8] = {'L', 'X', 'D', 'C', 'A', 'C', 'H', 'E'};
constexpr std::uint32_t kVersion = 1;
constexpr bool kCacheUsable = std::endian::native == std::endian::little;

// Byte offsets of the header's fields; all are 64-bit little-endian but
// the version and header size.
enum : std::size_t {
  // Bytes 0-7 hold the magic. The section table at 64 takes 4 x 16 = 64 bytes and ends at 128, so
  // the two hashes sit at 128 and 136 and the header ends at 144.
  kOffVersion = 8,
  kOffHeaderBytes = 12,
  kOffSize = 16,
  kOffModified = 24,
  kOffChanged = 32,
  kOffInode = 40,
  kOffEdgeHash = 48,
  kOffEntries = 56,
  kOffSections = 64,  // 4 x (offset, length): words, word starts, meanings, meaning starts
  kOffContentHash = 128,
  kOffHeaderHash = 136,
  kHeaderBytes = 144,
};
constexpr std::size_t kSections = 4;
// Every section starts at a multiple of 8, which also meets the 4-byte alignment Parse demands of
// each offset.
constexpr std::size_t kAlign = 8;

// memcpy reads without an unaligned or type-punned load; the value is in host order, which
// kCacheUsable limits to little-endian.
std::uint64_t Get64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
std::uint32_t Get32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
void Put64(std::string& s, std::size_t at, std::uint64_t v) { std::memcpy(s.data() + at, &v, 8); }
void Put32(std::string& s, std::size_t at, std::uint32_t v) { std::memcpy(s.data() + at, &v, 4); }

// Folds a timespec into one count: 2 s and 5 ns give 2000000005.
std::uint64_t Nanoseconds(const struct timespec& t) {
  return static_cast<std::uint64_t>(t.tv_sec) * 1000000000u + static_cast<std::uint64_t>(t.tv_nsec);
}

// The four sections of a cache, as the writer lays them out.
struct Layout {
  std::string_view parts[kSections];
  std::uint64_t offset[kSections] = {};
  std::uint64_t total = 0;
};

// The starts index as raw bytes, four per start, written as a section of its own.
std::string_view StartsBytes(const TextLines& lines) {
  const auto s = lines.starts();
  return {reinterpret_cast<const char*>(s.data()), s.size_bytes()};
}

// The sections follow one another with no padding after the last, so `total` is the file's size.
Layout LayOut(const TextLines& headwords, const TextLines& meanings) {
  Layout l;
  l.parts[0] = std::string_view(headwords.data(), headwords.bytes());
  l.parts[1] = StartsBytes(headwords);
  l.parts[2] = std::string_view(meanings.data(), meanings.bytes());
  l.parts[3] = StartsBytes(meanings);
  std::uint64_t at = kHeaderBytes;
  for (std::size_t i = 0; i < kSections; ++i) {
    // Rounds up to the next multiple of 8: with 10 bytes of headwords at 144, the second section
    // goes to 154 rounded up, which is 160.
    at = (at + kAlign - 1) & ~std::uint64_t{kAlign - 1};
    l.offset[i] = at;
    at += l.parts[i].size();
  }
  l.total = at;
  return l;
}

// The header, with the checksum of the content (every byte after the
// header, padding included) and its own.
std::string Header(const PackedIdentity& id, std::size_t entries, const Layout& l, std::uint64_t contentHash) {
  // Zero-filled so that every byte is defined before the header hash is taken.
  std::string h(kHeaderBytes, '\0');
  std::memcpy(h.data(), kMagic, 8);
  Put32(h, kOffVersion, kVersion);
  Put32(h, kOffHeaderBytes, kHeaderBytes);
  Put64(h, kOffSize, id.size);
  Put64(h, kOffModified, id.modifiedNs);
  Put64(h, kOffChanged, id.changedNs);
  Put64(h, kOffInode, id.inode);
  Put64(h, kOffEdgeHash, id.edgeHash);
  Put64(h, kOffEntries, entries);
  for (std::size_t i = 0; i < kSections; ++i) {
    Put64(h, kOffSections + 16 * i, l.offset[i]);
    Put64(h, kOffSections + 16 * i + 8, l.parts[i].size());
  }
  Put64(h, kOffContentHash, contentHash);
  // The header hash covers bytes 0-135, the content hash among them, so a change to any of those
  // bytes fails CheckHeader.
  Put64(h, kOffHeaderHash, XXH3_64bits(h.data(), kOffHeaderHash));
  return h;
}

// The padding before each section, as slices of one run of zeros.
constexpr char kZeros[kAlign] = {};

// Streams the same bytes the writer emits, padding then each section, so the digest equals the
// one-call hash Parse takes of everything after the header.
std::uint64_t ContentHash(const Layout& l) {
  XXH3_state_t state;
  XXH3_64bits_reset(&state);
  std::uint64_t at = kHeaderBytes;
  for (std::size_t i = 0; i < kSections; ++i) {
    // offset[i] - at is the padding before section i, at most 7 bytes, so kZeros always covers it.
    XXH3_64bits_update(&state, kZeros, l.offset[i] - at);
    XXH3_64bits_update(&state, l.parts[i].data(), l.parts[i].size());
    at = l.offset[i] + l.parts[i].size();
  }
  return XXH3_64bits_digest(&state);
}

// Checks one list's text and starts and makes it a TextLines viewing them.
bool ViewLines(const std::uint8_t* text, std::uint64_t textBytes, const std::uint8_t* startBytes,
               std::uint64_t startsLength, std::uint64_t entries, const std::shared_ptr<const void>& owner,
               TextLines& lines) {
  // Each start takes 4 bytes, so any other length cannot be an index.
  if (startsLength % 4 != 0) return false;
  const std::uint64_t n = startsLength / 4;
  // A list with no starts has zero lines, so it is accepted only when the header counts no entries
  // and the text is empty.
  if (n == 0) {
    if (entries != 0 || textBytes != 0) return false;
    lines = TextLines();
    return true;
  }
  // One start per entry plus the closing one: 3 entries need 4 starts.
  if (n != entries + 1) return false;
  // The starts begin at 0, rise by at least one (the zero byte), end at
  // the text's size, and a zero byte ends every line.
  std::uint32_t previous = Get32(startBytes);
  if (previous != 0) return false;
  for (std::uint64_t i = 1; i < n; ++i) {
    const std::uint32_t next = Get32(startBytes + 4 * i);
    // next > textBytes keeps text[next - 1] inside the text, and that byte must be the line's
    // terminator: text "a\0bc\0" with starts 0, 2, 5 has zeros at 1 and 4.
    if (next <= previous || next > textBytes || text[next - 1] != 0) return false;
    previous = next;
  }
  // The last start must be the text's end, so no bytes trail the last line.
  if (previous != textBytes) return false;
  // Both views share `owner`; with a null owner nothing is kept alive and the caller holds the
  // bytes.
  lines = TextLines::FromParts(
      TextBuffer::View(reinterpret_cast<const char*>(text), static_cast<std::size_t>(textBytes), owner),
      TextBuffer::View(reinterpret_cast<const char*>(startBytes), static_cast<std::size_t>(startsLength), owner));
  return true;
}

// The header alone (kHeaderBytes at `p`): Used when it is whole and of
// the packed file of `id`.
CacheReadOutcome CheckHeader(const std::uint8_t* p, const PackedIdentity& id, bool checkHashes = true) {
  // On a big-endian host every header is Damaged, never Used.
  if (!kCacheUsable) return CacheReadOutcome::Damaged;
  if (std::memcmp(p, kMagic, 8) != 0 || Get32(p + kOffVersion) != kVersion ||
      Get32(p + kOffHeaderBytes) != kHeaderBytes ||
      (checkHashes && Get64(p + kOffHeaderHash) != XXH3_64bits(p, kOffHeaderHash))) {
    return CacheReadOutcome::Damaged;
  }
  const PackedIdentity stored{Get64(p + kOffSize), Get64(p + kOffModified), Get64(p + kOffChanged),
                              Get64(p + kOffInode), Get64(p + kOffEdgeHash)};
  // Only an exact match of all five identity fields is Used; any difference, even in edgeHash
  // alone, is Stale.
  return stored == id ? CacheReadOutcome::Used : CacheReadOutcome::Stale;
}

CacheReadOutcome Parse(std::span<const std::uint8_t> bytes, const PackedIdentity& id, TextLines& headwords,
                       TextLines& meanings, bool checkHashes, const std::shared_ptr<const void>& owner) {
  // Cleared first, so every return other than Used leaves both lists empty.
  headwords = TextLines();
  meanings = TextLines();
  const std::uint8_t* const p = bytes.data();
  const std::uint64_t size = bytes.size();
  if (size < kHeaderBytes) return CacheReadOutcome::Damaged;
  if (const CacheReadOutcome h = CheckHeader(p, id, checkHashes); h != CacheReadOutcome::Used) return h;

  // Every section lies after the header and inside the file; the lists
  // are at most what 32-bit starts can address.
  std::uint64_t off[kSections];
  std::uint64_t len[kSections];
  for (std::size_t i = 0; i < kSections; ++i) {
    off[i] = Get64(p + kOffSections + 16 * i);
    len[i] = Get64(p + kOffSections + 16 * i + 8);
    // len[i] > size - off[i] cannot overflow the way off[i] + len[i] could for a huge length.
    if (off[i] < kHeaderBytes || off[i] > size || len[i] > size - off[i] || off[i] % 4 != 0) {
      return CacheReadOutcome::Damaged;
    }
  }
  const std::uint64_t entries = Get64(p + kOffEntries);
  // Starts are 32-bit, so each text must fit in 0xffffffff bytes; an entry count up to 0x7fffffff
  // fits the int32 count that DictionarySet publishes.
  if (entries > 0x7fffffff || len[0] > 0xffffffffu || len[2] > 0xffffffffu) return CacheReadOutcome::Damaged;
  // Runs only after the bounds checks; a file cut short or altered after its header fails here.
  if (checkHashes && Get64(p + kOffContentHash) != XXH3_64bits(p + kHeaderBytes, size - kHeaderBytes)) {
    return CacheReadOutcome::Damaged;
  }
  TextLines words;
  TextLines meaningLines;
  // Both lists must hold `entries` lines. Each is built into a local first, so a failure in the
  // second still leaves the outputs empty.
  if (!ViewLines(p + off[0], len[0], p + off[1], len[1], entries, owner, words) ||
      !ViewLines(p + off[2], len[2], p + off[3], len[3], entries, owner, meaningLines)) {
    return CacheReadOutcome::Damaged;
  }
  headwords = std::move(words);
  meanings = std::move(meaningLines);
  return CacheReadOutcome::Used;
}

// Writes all of `parts` to `fd`; false on any failure.
bool WriteAll(int fd, const std::string& header, const Layout& l) {
  // One slot for the header, plus one for padding and one for data per section: at most 9.
  struct iovec io[2 * kSections + 1];
  int count = 0;
  io[count++] = {const_cast<char*>(header.data()), header.size()};
  std::uint64_t at = kHeaderBytes;
  for (std::size_t i = 0; i < kSections; ++i) {
    // Empty padding or an empty section gets no slot.
    if (l.offset[i] > at) io[count++] = {const_cast<char*>(kZeros), static_cast<std::size_t>(l.offset[i] - at)};
    if (!l.parts[i].empty()) io[count++] = {const_cast<char*>(l.parts[i].data()), l.parts[i].size()};
    at = l.offset[i] + l.parts[i].size();
  }
  // writev may write less than asked: go on from where it stopped.
  int first = 0;
  while (first < count) {
    const ssize_t n = ::writev(fd, io + first, count - first);
    if (n < 0) {
      // An interrupted call is retried with the same slots.
      if (errno == EINTR) continue;
      return false;
    }
    // n covers some whole slots and part of the next one: with slots of 144, 6 and 100 bytes and n
    // = 147, first stops at the padding slot, which keeps 3 bytes.
    std::size_t done = static_cast<std::size_t>(n);
    while (first < count && done >= io[first].iov_len) done -= io[first++].iov_len;
    if (first < count) {
      io[first].iov_base = static_cast<char*>(io[first].iov_base) + done;
      io[first].iov_len -= done;
    }
  }
  return true;
}

// A temporary file in `dir` that no other writer uses, open for writing;
// -1 when none can be made. `name` gets its path.
int CreateTemporary(const fs::path& dir, const std::string& base, fs::path& name) {
  // Names are unique by process id and a per-process counter. O_EXCL refuses a name that already
  // exists, so the next number is tried, up to 16 times.
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 16; ++attempt) {
    name = dir / ("." + base + ".tmp-" + std::to_string(::getpid()) + "-" +
                  std::to_string(counter.fetch_add(1, std::memory_order_relaxed)));
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // Any error other than EEXIST ends the attempts, returning -1 with errno set by open.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

bool IdentifyPackedFile(int fd, PackedIdentity& identity) noexcept {
  struct stat st {};
  // Only a regular file gets an identity.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  identity.size = static_cast<std::uint64_t>(st.st_size);
  identity.modifiedNs = Nanoseconds(st.st_mtim);
  identity.changedNs = Nanoseconds(st.st_ctim);
  identity.inode = static_cast<std::uint64_t>(st.st_ino);
  // The first and the last 4 KiB, the trailer among them: a file of that
  // size or less is hashed whole.
  constexpr std::size_t kEdge = 4096;
  std::uint8_t edges[2 * kEdge];
  const std::size_t head = static_cast<std::size_t>(std::min<std::uint64_t>(identity.size, kEdge));
  // The tail is taken from what the head leaves: a 6000-byte file gives a head of 4096 and a tail
  // of 1904, so no byte is hashed twice, and a file of 4096 bytes or less has no tail.
  const std::size_t tail = static_cast<std::size_t>(std::min<std::uint64_t>(identity.size - head, kEdge));
  // A short read, as when the file has shrunk since fstat, fails the identity.
  if (::pread(fd, edges, head, 0) != static_cast<ssize_t>(head) ||
      ::pread(fd, edges + head, tail, static_cast<off_t>(identity.size - tail)) != static_cast<ssize_t>(tail)) {
    return false;
  }
  identity.edgeHash = XXH3_64bits(edges, head + tail);
  return true;
}

fs::path DecodedCachePath(const fs::path& cacheDir, const fs::path& dataDir, std::string_view fileName) {
  if (cacheDir.empty()) return {};
  const std::string name(fileName);
  // The two paths are compared as given, not resolved.
  if (cacheDir == dataDir) return cacheDir / (name + ".cache");
  std::error_code ec;
  fs::path absolute = fs::absolute(dataDir, ec);
  // When the absolute path cannot be had, the path as given is hashed.
  if (ec) absolute = dataDir;
  const std::string dir = absolute.lexically_normal().string();
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(XXH3_64bits(dir.data(), dir.size())));
  // Drops the last extension: "DataEn.dat" gives "DataEn-" and the hash. A name without a dot
  // stays whole, since substr(0, npos) is the whole string.
  const std::size_t dot = name.rfind('.');
  return cacheDir / (name.substr(0, dot) + "-" + hash + ".cache");
}

CacheReadOutcome ParseDecodedCache(std::span<const std::uint8_t> bytes, const PackedIdentity& identity,
                                   TextLines& headwords, TextLines& meanings, bool checkHashes) noexcept {
  // A null owner: the views point into `bytes` and keep nothing alive.
  return Parse(bytes, identity, headwords, meanings, checkHashes, nullptr);
}

CacheReadOutcome ReadDecodedCache(const fs::path& path, const PackedIdentity& identity, TextLines& headwords,
                                  TextLines& meanings) noexcept {
  headwords = TextLines();
  meanings = TextLines();
  if (path.empty()) return CacheReadOutcome::Missing;
  // O_NONBLOCK keeps the open of a FIFO from waiting, and fstat then refuses anything that is not
  // a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return CacheReadOutcome::Missing;
  struct stat st {};
  // A file shorter than the header is Damaged, not Missing.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < static_cast<off_t>(kHeaderBytes)) {
    ::close(fd);
    return CacheReadOutcome::Damaged;
  }
  const std::size_t size = static_cast<std::size_t>(st.st_size);
  // The header first, from a small read: a stale cache costs no mapping.
  std::uint8_t header[kHeaderBytes];
  if (::pread(fd, header, kHeaderBytes, 0) != static_cast<ssize_t>(kHeaderBytes)) {
    ::close(fd);
    return CacheReadOutcome::Damaged;
  }
  if (const CacheReadOutcome h = CheckHeader(header, identity); h != CacheReadOutcome::Used) {
    ::close(fd);
    return h;
  }
  // The checksum reads every page: map them all at once.
  void* const map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  ::close(fd);
  // A failed mapping is reported as Missing.
  if (map == MAP_FAILED) return CacheReadOutcome::Missing;
  std::shared_ptr<const void> owner;
  // Building the shared_ptr may throw; no deleter owns the mapping yet, so the catch unmaps it.
  try {
    owner = std::shared_ptr<const void>(map, [size](const void* m) { ::munmap(const_cast<void*>(m), size); });
  } catch (...) {
    ::munmap(map, size);
    return CacheReadOutcome::Missing;
  }
  // Parse checks the header again on the mapped bytes, which the lists view instead of the earlier
  // read, and then the content hash.
  return Parse(std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(map), size), identity, headwords,
               meanings, true, owner);
}

std::string BuildDecodedCache(const PackedIdentity& identity, const TextLines& headwords, const TextLines& meanings) {
  const Layout l = LayOut(headwords, meanings);
  std::string out = Header(identity, headwords.size(), l, ContentHash(l));
  // resize fills with zeros, so the gaps between sections match the zeros that ContentHash hashed.
  out.resize(l.total, '\0');
  for (std::size_t i = 0; i < kSections; ++i) {
    if (!l.parts[i].empty()) std::memcpy(out.data() + l.offset[i], l.parts[i].data(), l.parts[i].size());
  }
  return out;
}

bool WriteDecodedCache(const fs::path& path, const PackedIdentity& identity, const TextLines& headwords,
                       const TextLines& meanings, bool createDir) noexcept {
  // Lists of unequal length would share one entry count that ViewLines rejects for one of them on
  // reading.
  if (!kCacheUsable || path.empty() || headwords.size() != meanings.size()) return false;
  try {
    // A bare file name puts the temporary in the current directory, beside its target, so the
    // rename stays within one directory.
    const fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::error_code ec;
    if (createDir && !fs::is_directory(dir, ec) && !CreateMissingDirectories(dir, ec)) return false;
    const Layout l = LayOut(headwords, meanings);
    const std::string header = Header(identity, headwords.size(), l, ContentHash(l));
    fs::path temporary;
    const int fd = CreateTemporary(dir, path.filename().string(), temporary);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, header, l);
    // A failed close also counts as a failed write.
    const bool closed = ::close(fd) == 0;
    // rename replaces `path` in one step; on any failure the temporary is removed.
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
      ::unlink(temporary.c_str());
      return false;
    }
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace lexra
