// `UclChunkReader`: the decoder of the chunk sequences inside a packed
// dictionary block (docs/packed-format.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

namespace lexra {

// Largest piece of text one chunk decodes to, and the size of the chunk
// reader's work buffer (the largest compressed chunk it accepts).
inline constexpr std::size_t kChunkBlockSize = 262144;
inline constexpr std::size_t kChunkWorkSize = kChunkBlockSize + kChunkBlockSize / 8 + 256;  // 295,168

// A forward-only byte reader over a sequence of chunks (4-byte little-endian
// compressed length C, then C bytes of UCL NRV2E 8-bit data). It decodes one
// chunk at a time in place in one work buffer of kChunkWorkSize bytes, so
// its memory stays bounded whatever the text size. A read with room for a
// whole piece (kChunkBlockSize bytes) has the next chunk decoded straight
// into its buffer, which saves copying the text.
//
// Contract: a reader is used by one thread at a time. Creating one
// initialises the UCL library once per process; if that fails no reader is
// made. Allocating its work buffer may throw std::bad_alloc.
class UclChunkReader {
 public:
  // A reader over `source` (which must outlive it), positioned at its first
  // chunk; nullptr if the UCL library failed to initialise.
  static std::unique_ptr<UclChunkReader> Create(std::span<const std::uint8_t> source);
  // A reader over the next `length` bytes of `file` (left open by the
  // reader, and read only by it while it reads); nullptr as above.
  static std::unique_ptr<UclChunkReader> Create(std::FILE* file, std::uint64_t length);

  // Delivers up to n decoded bytes into dst: 0 for n = 0, fewer than n at the
  // end of the chunk sequence, -1 on any failure (a chunk longer than the
  // work buffer, a chunk cut short by the end of the source, a chunk that
  // does not decode or decodes to more than kChunkBlockSize bytes), even if
  // this call already delivered some bytes. After a failure every call
  // fails.
  long read(void* dst, std::size_t n);

  // How many chunks have been read so far, the failing one included.
  std::size_t ChunksRead() const noexcept { return chunks_; }
  // Why the last read failed; empty while nothing failed.
  const std::string& Failure() const noexcept { return failure_; }
  // True when the failure was the file's, not the data's (a read error).
  bool ReadFailed() const noexcept { return readFailed_; }

  UclChunkReader(const UclChunkReader&) = delete;
  UclChunkReader& operator=(const UclChunkReader&) = delete;
  ~UclChunkReader();

 private:
  UclChunkReader(std::span<const std::uint8_t> source, std::FILE* file, std::uint64_t fileLength);
  bool NextChunk(std::uint8_t* direct);
  bool ReadSource(void* dst, std::size_t n);

  std::span<const std::uint8_t> source_;  // in memory ...
  std::size_t sourcePos_ = 0;
  std::FILE* file_ = nullptr;  // ... or in a file
  std::uint64_t fileLeft_ = 0;
  bool readFailed_ = false;
  std::unique_ptr<std::uint8_t[]> work_;
  std::size_t readPos_ = 0;
  std::size_t unread_ = 0;
  std::size_t directLen_ = 0;
  std::size_t chunks_ = 0;
  std::string failure_;
};

}  // namespace lexra
