#include "data/ucl_chunk_reader.h"

#include <ucl/ucl.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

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

}  // namespace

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

}  // namespace lexra
