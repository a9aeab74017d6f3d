#include "data/packed_file.h"

#include <ucl/ucl.h>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>

#include "data/charset.h"

namespace lexra {
namespace {

// UCL's safe decoder checks its input position only after some of its bit
// reads, so on a truncated chunk it can read a few bytes past the input's
// end. In place, that end is the end of the work buffer: these zeroed bytes
// behind it keep every such read inside memory the reader owns.
constexpr std::size_t kWorkSlack = 256;

bool UclReady() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = ucl_init() == UCL_E_OK; });
  return ok;
}

std::uint32_t GetU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

const char* DecoderError(int code) {
  switch (code) {
    case UCL_E_INPUT_OVERRUN:
      return "input overrun";
    case UCL_E_OUTPUT_OVERRUN:
      return "output overrun";
    case UCL_E_LOOKBEHIND_OVERRUN:
      return "look-behind overrun";
    case UCL_E_INPUT_NOT_CONSUMED:
      return "input not consumed";
    default:
      return "decoder error";
  }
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

std::FILE* OpenForReading(const std::filesystem::path& path) {
#if defined(_WIN32)
  return ::_wfopen(path.c_str(), L"rb");
#else
  return std::fopen(path.c_str(), "rb");
#endif
}

LoadResult Ok() {
  LoadResult r;
  r.outcome = LoadOutcome::Loaded;
  return r;
}

// Decodes the block of `length` bytes at `offset` (4-byte text length T,
// then chunks) into `lines`, splitting each piece as soon as it is decoded.
// The text grows only as chunks actually decode, never past T, so a T or a
// chunk length that claims gigabytes costs nothing until the data is there.
// The first guess at the size is what this block could plausibly hold; a
// block that compresses better than that makes the text grow once or twice.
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

  // Dictionary text rarely packs better than 1:16. +1 leaves room for the
  // zero after a last line that has no line end.
  const std::size_t plausible =
      static_cast<std::size_t>(std::min<std::uint64_t>(total, 16 * length + kChunkBlockSize));
  std::string text;
  text.reserve(plausible + 1);
  detail::AdviseHugePages(text.data(), text.capacity(), true);
  LineSplitter splitter(plausible);
  std::size_t have = 0;
  while (have < total) {
    if (cancel && cancel->load(std::memory_order_relaxed)) return Fail(LoadOutcome::Cancelled, "cancelled");
    const std::size_t step = std::min<std::size_t>(kChunkBlockSize, total - have);
    if (text.capacity() < have + step + 1) {
      text.reserve(std::min<std::size_t>(std::max(2 * text.capacity(), have + step), total) + 1);
      detail::AdviseHugePages(text.data(), text.capacity(), true);
    }
    text.resize(have + step);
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
LoadResult DecodeSource(PackedSource& source, TextLines& headwords, TextLines& meanings,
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

// ---- UclChunkReader ----

UclChunkReader::UclChunkReader(std::span<const std::uint8_t> source, std::FILE* file,
                               std::uint64_t fileLength)
    : source_(source),
      file_(file),
      fileLeft_(fileLength),
      work_(new std::uint8_t[kChunkWorkSize + kWorkSlack]) {
  std::memset(work_.get() + kChunkWorkSize, 0, kWorkSlack);
}

UclChunkReader::~UclChunkReader() = default;

std::unique_ptr<UclChunkReader> UclChunkReader::Create(std::span<const std::uint8_t> source) {
  if (!UclReady()) return nullptr;
  return std::unique_ptr<UclChunkReader>(new UclChunkReader(source, nullptr, 0));
}

std::unique_ptr<UclChunkReader> UclChunkReader::Create(std::FILE* file, std::uint64_t length) {
  if (!UclReady() || !file) return nullptr;
  return std::unique_ptr<UclChunkReader>(new UclChunkReader({}, file, length));
}

// Reads the next n bytes of the file (the caller checked they are there).
bool UclChunkReader::ReadSource(void* dst, std::size_t n) {
  fileLeft_ -= n;
  if (std::fread(dst, 1, n, file_) == n) return true;
  readFailed_ = true;
  failure_ = "read failed";
  return false;
}

// Reads and decodes the next chunk into the head of the work buffer, or,
// when the caller has room for a whole piece at `direct`, straight into the
// caller's buffer (its length then goes to directLen_).
// False at the end of the chunks (failure_ empty) or on a fault (failure_
// set).
bool UclChunkReader::NextChunk(std::uint8_t* direct) {
  const std::uint64_t left = file_ ? fileLeft_ : source_.size() - sourcePos_;
  if (left < 4) return false;  // end of the chunk sequence
  ++chunks_;
  std::uint8_t head[4];
  if (file_) {
    if (!ReadSource(head, 4)) return false;
  } else {
    std::memcpy(head, source_.data() + sourcePos_, 4);
    sourcePos_ += 4;
  }
  const std::uint32_t c = GetU32(head);
  if (c > kChunkWorkSize) {
    failure_ = "chunk length " + std::to_string(c) + " exceeds " + std::to_string(kChunkWorkSize);
    return false;
  }
  if (c > left - 4) {
    failure_ = "chunk cut short";
    return false;
  }
  // The compressed bytes go to the tail of the work buffer, ending right
  // before its zeroed slack, and decode in place: the decoder writes from
  // the head and can catch up with its input only on data no writer
  // produces, which then fails or decodes to garbage, but always inside the
  // buffer. A chunk in memory far enough from the end of its source decodes
  // where it lies instead, the bytes after it serving as slack; the result
  // is the same, since a chunk that decodes never reads past its end.
  std::uint8_t* const tail = work_.get() + (kChunkWorkSize - c);
  const std::uint8_t* input = tail;
  if (file_) {
    if (!ReadSource(tail, c)) return false;
  } else {
    input = source_.data() + sourcePos_;
    if (left - 4 - c < kWorkSlack) {
      std::memcpy(tail, input, c);
      input = tail;
    }
    sourcePos_ += c;
  }
  // Straight into the caller's buffer the output limit is one piece, so a
  // chunk that would decode to more fails as an output overrun.
  ucl_uint outLen = static_cast<ucl_uint>(direct ? kChunkBlockSize : kChunkWorkSize);
  const int r = ucl_nrv2e_decompress_safe_8(input, static_cast<ucl_uint>(c), direct ? direct : work_.get(),
                                            &outLen, nullptr);
  if (r != UCL_E_OK) {
    failure_ = DecoderError(r);
    if (direct && r == UCL_E_OUTPUT_OVERRUN) failure_ = "chunk decodes to more than 262144 bytes";
    return false;
  }
  if (outLen > kChunkBlockSize) {
    failure_ = "chunk decodes to more than 262144 bytes";
    return false;
  }
  if (direct) {
    directLen_ = outLen;
  } else {
    readPos_ = 0;
    unread_ = outLen;
  }
  return true;
}

long UclChunkReader::read(void* dst, std::size_t n) {
  if (!failure_.empty()) return -1;
  if (n == 0) return 0;
  auto* out = static_cast<std::uint8_t*>(dst);
  std::size_t delivered = 0;
  for (;;) {
    const std::size_t take = std::min(n, unread_);
    if (take > 0) {
      std::memcpy(out + delivered, work_.get() + readPos_, take);
      readPos_ += take;
      unread_ -= take;
      delivered += take;
      n -= take;
    }
    if (n == 0) break;
    // The work buffer is empty here; a caller with room for a whole piece
    // gets it decoded straight into its buffer, saving a copy.
    const bool direct = n >= kChunkBlockSize;
    if (!NextChunk(direct ? out + delivered : nullptr)) {
      if (!failure_.empty()) return -1;
      break;
    }
    if (direct) {
      delivered += directLen_;
      n -= directLen_;
    }
  }
  return static_cast<long>(delivered);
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
  headwords = TextLines();
  meanings = TextLines();
  std::FILE* file = nullptr;
  std::uint64_t size = 0;
  LoadResult r = OpenFile(path, file, size);
  if (r.outcome == LoadOutcome::Loaded) {
    FileSource source(file, size);
    r = DecodeSource(source, headwords, meanings, cancel);
    std::fclose(file);
  }
  r.name = path.filename().string();
  return r;
}

LoadResult LoadPackedDataFile(DictionarySets& sets, std::string_view fileName,
                              const std::filesystem::path& dir, const std::atomic<bool>* cancel) {
  DictionarySet* set = ChooseSet(sets, fileName);
  TextLines words;
  TextLines meaningLines;
  LoadResult r = ReadPackedFile(dir / std::filesystem::path(fileName), words, meaningLines, cancel);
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

namespace detail {

void AdviseHugePages(void* data, std::size_t bytes, bool populate) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  constexpr std::uintptr_t kPage = 4096;
  if (bytes < kHuge) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t last = (begin + bytes) & ~(kHuge - 1);
  // Both calls are hints: a system that does not know them changes nothing.
  // The whole huge pages inside the buffer fault in cheaply, and just in
  // time (still warm in the cache when filled); the ordinary pages at its
  // two ends are mapped with one call each instead of one fault per page.
  bool huge = last > first && ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE) == 0;
#if defined(MADV_POPULATE_WRITE)
  if (populate) {
    const std::uintptr_t pageFirst = (begin + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t pageLast = (begin + bytes) & ~(kPage - 1);
    const auto populateRange = [](std::uintptr_t from, std::uintptr_t to) {
      if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
    };
    if (huge) {
      populateRange(pageFirst, first);
      populateRange(last, pageLast);
    } else {
      populateRange(pageFirst, pageLast);
    }
  }
#endif
  (void)huge;
#else
  (void)data;
  (void)bytes;
  (void)populate;
#endif
}

}  // namespace detail

// ---- LoaderThread ----

LoaderThread::LoaderThread(DictionarySets& sets, std::filesystem::path dir, std::function<void()> onFinished)
    : sets_(sets), dir_(std::move(dir)), onFinished_(std::move(onFinished)) {}

LoaderThread::~LoaderThread() {
  cancel_.store(true, std::memory_order_relaxed);
  if (thread_.joinable()) thread_.join();
}

void LoaderThread::Start() {
  if (thread_.joinable() || finished_.load(std::memory_order_acquire)) return;
  thread_ = std::thread([this] { Run(); });
}

void LoaderThread::Wait() {
  if (thread_.joinable()) thread_.join();
}

std::vector<LoadResult> LoaderThread::Results() const {
  if (!Finished()) return {};
  std::lock_guard<std::mutex> lock(mutex_);
  return results_;
}

void LoaderThread::Run() {
  std::vector<LoadResult> results;
  for (const char* name : kPackedFileNames) {
    if (cancel_.load(std::memory_order_relaxed)) {
      results.push_back(LoadResult{name, LoadOutcome::Cancelled, "cancelled", 0});
      continue;
    }
    results.push_back(LoadPackedDataFile(sets_, name, dir_, &cancel_));
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    results_ = std::move(results);
  }
  finished_.store(true, std::memory_order_release);
  if (onFinished_) onFinished_();
}

}  // namespace lexra
