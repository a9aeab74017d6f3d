#include "data/packed_file.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <system_error>
#include <utility>

#include "data/charset.h"
#include "data/decoded_cache.h"
#include "data/file_io.h"
#include "data/line_splitter.h"
#include "data/text_buffer.h"
#include "data/ucl_chunk_reader.h"

namespace lexra {
namespace {

std::uint32_t GetU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

LoadResult Fail(LoadOutcome outcome, std::string detail) {
  LoadResult r;
  r.outcome = outcome;
  r.detail = std::move(detail);
  return r;
}

LoadResult Corrupt(const std::string& why) { return Fail(LoadOutcome::Corrupt, "corrupt: " + why); }

// Where the bytes of a packed file come from: memory (the fuzzer, tests) or
// an open file, whose chunks are then read straight into the chunk reader's
// work buffer without a copy of the whole file.
class PackedSource {
 public:
  virtual ~PackedSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Reads n bytes at `offset`; false if they cannot be read.
  virtual bool ReadAt(std::uint64_t offset, void* dst, std::size_t n) = 0;
  // A chunk reader over the `length` bytes at `offset`; nullptr if UCL did
  // not initialise or the file cannot be positioned.
  virtual std::unique_ptr<UclChunkReader> Chunks(std::uint64_t offset, std::uint64_t length) = 0;
};

class MemorySource final : public PackedSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  bool ReadAt(std::uint64_t offset, void* dst, std::size_t n) override {
    if (offset > bytes_.size() || n > bytes_.size() - offset) return false;
    std::memcpy(dst, bytes_.data() + offset, n);
    return true;
  }
  std::unique_ptr<UclChunkReader> Chunks(std::uint64_t offset, std::uint64_t length) override {
    return UclChunkReader::Create(
        bytes_.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length)));
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

class FileSource final : public PackedSource {
 public:
  FileSource(std::FILE* file, std::uint64_t size) : file_(file), size_(size) {}
  std::uint64_t Size() const override { return size_; }
  bool ReadAt(std::uint64_t offset, void* dst, std::size_t n) override {
    return Seek(offset) && std::fread(dst, 1, n, file_) == n;
  }
  std::unique_ptr<UclChunkReader> Chunks(std::uint64_t offset, std::uint64_t length) override {
    if (!Seek(offset)) return nullptr;
    return UclChunkReader::Create(file_, length);
  }

 private:
  bool Seek(std::uint64_t offset) {
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<long>::max())) return false;
    return std::fseek(file_, static_cast<long>(offset), SEEK_SET) == 0;
  }
  std::FILE* file_;
  std::uint64_t size_;
};

LoadResult Ok() {
  LoadResult r;
  r.outcome = LoadOutcome::Loaded;
  return r;
}

// The first room the text of a block gets: four pieces. Beyond that the
// text grows by doubling, as chunks actually decode.
constexpr std::size_t kFirstTextRoom = 4 * kChunkBlockSize;

// Decodes the block of `length` bytes at `offset` (4-byte text length T,
// then chunks) into `lines`, splitting each piece as soon as it is decoded.
// Memory follows what has decoded, never what the block claims: the text
// starts with room for a few pieces and doubles (capped at T) only when the
// next piece needs the room, and the line index grows with the lines found.
// A T or a block that claims gigabytes costs nothing until the data is
// there; an honest T makes the last doubling stop at exactly T.
LoadResult DecodeBlock(PackedSource& source, std::uint64_t offset, std::uint64_t length,
                       const char* blockName, TextLines& lines, const std::atomic<bool>* cancel) {
  const std::string name(blockName);
  if (length < 4) return Corrupt(name + " is shorter than its 4-byte length");
  std::uint8_t head[4];
  if (!source.ReadAt(offset, head, 4)) return Fail(LoadOutcome::Unreadable, "unreadable: read failed");
  const std::uint32_t total = GetU32(head);
  if (total > LineSplitter::kMaxText) return Corrupt(name + " claims a text of 4 GiB");
  auto reader = source.Chunks(offset + 4, length - 4);
  if (!reader) return Fail(LoadOutcome::Unreadable, "unreadable: cannot read the chunks");

  TextBuffer text;
  LineSplitter splitter;
  std::size_t have = 0;
  while (have < total) {
    if (cancel && cancel->load(std::memory_order_relaxed)) return Fail(LoadOutcome::Cancelled, "cancelled");
    const std::size_t step = std::min<std::size_t>(kChunkBlockSize, total - have);
    // +1 leaves room for the zero after a last line that has no line end.
    if (text.capacity() < have + step + 1) {
      const std::size_t room = std::max({2 * text.capacity(), have + step, kFirstTextRoom});
      text.Reserve(std::min<std::size_t>(room, total) + 1);
    }
    text.Resize(have + step);
    const long got = reader->read(text.data() + have, step);
    if (got < 0) {
      if (reader->ReadFailed()) return Fail(LoadOutcome::Unreadable, "unreadable: read failed");
      return Corrupt(name + " chunk " + std::to_string(reader->ChunksRead()) + " does not decode (" +
                     reader->Failure() + ")");
    }
    have += static_cast<std::size_t>(got);
    if (static_cast<std::size_t>(got) < step) {
      return Corrupt(name + " holds " + std::to_string(have) + " of its " + std::to_string(total) + " bytes");
    }
    splitter.Feed(text);
  }
  lines = splitter.Finish(std::move(text));
  return Ok();
}

// Both blocks of a packed file, checked against each other.
LoadResult DecodeBothBlocks(PackedSource& source, TextLines& headwords, TextLines& meanings,
                            const std::atomic<bool>* cancel) {
  headwords = TextLines();
  meanings = TextLines();
  const std::uint64_t size = source.Size();
  if (size == 0) return Corrupt("empty file");
  if (size < 16) return Corrupt("shorter than its 16-byte trailer");
  std::uint8_t trailer[8];
  if (!source.ReadAt(size - 16, trailer, 8)) return Fail(LoadOutcome::Unreadable, "unreadable: read failed");
  const std::uint64_t s1 = GetU32(trailer);
  const std::uint64_t s2 = GetU32(trailer + 4);
  if (s1 + s2 + 16 > size) return Corrupt("block sizes run past the end of the file");

  TextLines words;
  LoadResult r = DecodeBlock(source, 0, s1, "word block", words, cancel);
  if (r.outcome != LoadOutcome::Loaded) return r;
  TextLines meaningLines;
  r = DecodeBlock(source, s1, s2, "meaning block", meaningLines, cancel);
  if (r.outcome != LoadOutcome::Loaded) return r;

  if (words.size() != meaningLines.size()) {
    return Corrupt(std::to_string(words.size()) + " headwords but " + std::to_string(meaningLines.size()) +
                   " meanings");
  }
  if (words.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    return Corrupt("too many entries");
  }
  r.count = static_cast<std::int32_t>(words.size());
  r.detail = "loaded";
  headwords = std::move(words);
  meanings = std::move(meaningLines);
  return r;
}

// DecodeBothBlocks, with an allocation that fails turned into a result:
// by the time it is caught the buffers of the load are freed again.
LoadResult DecodeSource(PackedSource& source, TextLines& headwords, TextLines& meanings,
                        const std::atomic<bool>* cancel) {
  try {
    return DecodeBothBlocks(source, headwords, meanings, cancel);
  } catch (const std::bad_alloc&) {
    headwords = TextLines();
    meanings = TextLines();
    return Fail(LoadOutcome::OutOfMemory, DescribeOutcome(LoadOutcome::OutOfMemory));
  }
}

}  // namespace

const char* DescribeOutcome(LoadOutcome outcome) {
  switch (outcome) {
    case LoadOutcome::NotLoaded:
      return "not loaded";
    case LoadOutcome::Loaded:
      return "loaded";
    case LoadOutcome::Missing:
      return "missing";
    case LoadOutcome::Unreadable:
      return "unreadable";
    case LoadOutcome::Corrupt:
      return "corrupt";
    case LoadOutcome::UnknownName:
      return "unknown name";
    case LoadOutcome::Cancelled:
      return "cancelled";
    case LoadOutcome::OutOfMemory:
      return "not enough memory";
  }
  return "not loaded";
}

DictionarySet* ChooseSet(DictionarySets& sets, std::string_view fileName) {
  const std::string lower = LowerAZ(fileName);
  if (lower == "dataen.dat") return &sets.EnglishSet;
  if (lower == "dataid.dat") return &sets.IndonesianSet;
  if (lower == "datapr.dat") return &sets.PhraseSet;
  return nullptr;
}

// ---- Decoding and loading ----

LoadResult DecodePackedBytes(std::span<const std::uint8_t> file, TextLines& headwords, TextLines& meanings,
                             const std::atomic<bool>* cancel) {
  MemorySource source(file);
  return DecodeSource(source, headwords, meanings, cancel);
}

namespace {

// Opens the file for reading, or gives the outcome that explains why not.
LoadResult OpenFile(const std::filesystem::path& path, std::FILE*& file, std::uint64_t& size) {
  file = nullptr;
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) return Fail(LoadOutcome::Missing, "missing");
  if (ec) return Fail(LoadOutcome::Unreadable, "unreadable: " + ec.message());
  if (status.type() == std::filesystem::file_type::directory) {
    return Fail(LoadOutcome::Unreadable, "unreadable: a directory");
  }
  file = OpenForReading(path);
  if (!file) {
    const int err = errno;
    if (err == ENOENT) return Fail(LoadOutcome::Missing, "missing");
    return Fail(LoadOutcome::Unreadable, std::string("unreadable: ") + std::strerror(err));
  }
  size = std::filesystem::file_size(path, ec);
  if (ec) {
    std::fclose(file);
    file = nullptr;
    return Fail(LoadOutcome::Unreadable, "unreadable: no file size");
  }
  return Ok();
}

}  // namespace

LoadResult ReadPackedFile(const std::filesystem::path& path, TextLines& headwords, TextLines& meanings,
                          const std::atomic<bool>* cancel) {
  return ReadPackedFileCached(path, {}, headwords, meanings, cancel);
}

LoadResult ReadPackedFileCached(const std::filesystem::path& path, const std::filesystem::path& cachePath,
                                TextLines& headwords, TextLines& meanings, const std::atomic<bool>* cancel) {
  headwords = TextLines();
  meanings = TextLines();
  std::FILE* file = nullptr;
  std::uint64_t size = 0;
  LoadResult r = OpenFile(path, file, size);
  if (r.outcome == LoadOutcome::Loaded) {
    // The identity of the file as opened: a file replaced meanwhile is
    // not the one the cache would describe.
    PackedIdentity identity;
    const bool cached = !cachePath.empty() && IdentifyPackedFile(::fileno(file), identity);
    if (cached && ReadDecodedCache(cachePath, identity, headwords, meanings) == CacheReadOutcome::Used) {
      r.count = static_cast<std::int32_t>(headwords.size());
      r.detail = "loaded";
    } else {
      FileSource source(file, size);
      r = DecodeSource(source, headwords, meanings, cancel);
      // Kept only when the file is still what was decoded.
      PackedIdentity after;
      if (cached && r.outcome == LoadOutcome::Loaded && IdentifyPackedFile(::fileno(file), after) &&
          after == identity) {
        WriteDecodedCache(cachePath, identity, headwords, meanings, true);
      }
    }
    std::fclose(file);
  }
  r.name = path.filename().string();
  return r;
}

LoadResult LoadPackedDataFile(DictionarySets& sets, std::string_view fileName,
                              const std::filesystem::path& dir, const std::atomic<bool>* cancel,
                              const std::filesystem::path& cacheDir) {
  DictionarySet* set = ChooseSet(sets, fileName);
  TextLines words;
  TextLines meaningLines;
  LoadResult r = ReadPackedFileCached(dir / std::filesystem::path(fileName),
                                      DecodedCachePath(cacheDir, dir, fileName), words, meaningLines, cancel);
  r.name = std::string(fileName);
  if (r.outcome != LoadOutcome::Loaded) return r;
  if (!set) {
    r.outcome = LoadOutcome::UnknownName;
    r.detail = "unknown name: " + std::to_string(r.count) + " entries decoded, none kept";
    return r;
  }
  set->Publish(std::move(words), std::move(meaningLines));
  return r;
}

std::string ReadPackedEntrySources(const std::filesystem::path& path, std::size_t entries) {
  std::FILE* file = nullptr;
  std::uint64_t size = 0;
  if (OpenFile(path, file, size).outcome != LoadOutcome::Loaded) return {};
  std::string sources;
  try {
    FileSource source(file, size);
    std::uint8_t trailer[8];
    if (size >= 16 && source.ReadAt(size - 16, trailer, 8)) {
      const std::uint64_t end = static_cast<std::uint64_t>(GetU32(trailer)) + GetU32(trailer + 4);
      // Writers without the block put the trailer right after the meanings.
      if (end + 16 < size) {
        TextLines lines;
        const LoadResult r = DecodeBlock(source, end, size - 16 - end, "source block", lines, nullptr);
        if (r.outcome == LoadOutcome::Loaded && lines.size() == 1 && lines[0].size() == entries &&
            std::all_of(lines[0].begin(), lines[0].end(), [](char c) { return c == 'd' || c == 'w' || c == 'i'; })) {
          sources = std::string(lines[0]);
        }
      }
    }
  } catch (const std::bad_alloc&) {
    sources.clear();
  }
  std::fclose(file);
  return sources;
}

std::optional<double> ReadPackedDataDate(std::string_view fileName, const std::filesystem::path& dir) {
  const std::filesystem::path path = dir / std::filesystem::path(fileName);
  std::FILE* f = OpenForReading(path);
  if (!f) return std::nullopt;
  std::uint8_t trailer[16];
  const bool ok = std::fseek(f, -16, SEEK_END) == 0 && std::fread(trailer, 1, 16, f) == 16;
  std::fclose(f);
  if (!ok) return std::nullopt;
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(trailer[8 + i]) << (8 * i);
  return std::bit_cast<double>(bits);
}

}  // namespace lexra
