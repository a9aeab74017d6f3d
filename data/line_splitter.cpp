// Line splitting of decoded dictionary blocks, done in place: this runs
// over every byte the loader decodes, so it scans sixteen bytes at a time
// (memchr where SSE2 is missing) and moves each line once, while scanning.
#include "data/line_splitter.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "data/dictionary_set.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lexra {
namespace {

// Moves the bytes from p[read] up to the next CR, or up to `limit`, down to
// p[write] (write <= read) and returns where they end: the offset of the
// CR, or `limit`.
inline std::size_t MoveLine(char* p, std::size_t read, std::size_t write, std::size_t limit) {
#if defined(__SSE2__)
  // Sixteen bytes at a time, copied whole as they are scanned. A store to
  // p[write..write+16) never reaches a byte not yet read: while no CR turns
  // up, write <= read; at the CR only when it ends before the next line.
  const __m128i crs = _mm_set1_epi8('\r');
  while (read + 16 <= limit) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + read));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, crs)));
    if (mask == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + write), v);
      read += 16;
      write += 16;
      continue;
    }
    const std::size_t k = static_cast<std::size_t>(std::countr_zero(mask));
    if (write + 16 <= read + k + 1) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + write), v);
    } else if (write != read) {
      std::memmove(p + write, p + read, k);
    }
    return read + k;
  }
#endif
  const void* cr = std::memchr(p + read, '\r', limit - read);
  const std::size_t end = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - p) : limit;
  if (write != read) std::memmove(p + write, p + read, end - read);
  return end;
}

}  // namespace

TextLines TextLines::Split(std::string_view text) {
  // The line index holds 32-bit offsets, and a last line gains a zero byte:
  // a text this large could not be indexed (no packed file comes near it).
  if (text.size() > LineSplitter::kMaxText) text = text.substr(0, LineSplitter::kMaxText);
  TextBuffer buffer;
  buffer.Reserve(text.size() + 1);
  buffer.Append(text);
  LineSplitter splitter;
  splitter.Feed(buffer);
  return splitter.Finish(std::move(buffer));
}

void LineSplitter::GrowIndex(const char* text, std::size_t fed, std::size_t room) {
  // The index is sized for the room the text already has, at the line
  // density seen so far (the first time, that of the first 64 KiB: the
  // entries of a dictionary are much alike), with a margin; at least it
  // doubles. It follows the text's own growth, which follows what has
  // decoded, so it never answers for text that is only promised.
  std::size_t sampleBytes = fed;
  std::size_t sampleLines = lines_ + 1;
  if (starts_.capacity() == 0) {
    sampleBytes = std::min<std::size_t>(fed, 65536);
    sampleLines = 1;
    for (const char* q = text; (q = static_cast<const char*>(std::memchr(q, '\r', text + sampleBytes - q)));
         ++q) {
      ++sampleLines;
    }
  }
  room = std::max(room, fed);
  const std::size_t lines =
      sampleBytes == 0 ? 1
                       : room / sampleBytes * sampleLines + room % sampleBytes * sampleLines / sampleBytes;
  const std::size_t have = starts_.capacity() / sizeof(std::uint32_t);
  const std::size_t want = std::max(lines + lines / 8 + 16, 2 * have);
  // The starts so far are the index's content while it grows: a large
  // index grows in place or moves its pages, and never zero-fills its room.
  starts_.Resize(lines_ * sizeof(std::uint32_t));
  starts_.Reserve(want * sizeof(std::uint32_t));
}

void LineSplitter::Feed(TextBuffer& text) {
  if (ended_) return;
  std::size_t limit = text.size();
  if (limit <= read_) return;
  char* const p = text.data();
  if (starts_.capacity() == 0) GrowIndex(p, limit, text.capacity());
  // A zero byte ends the text wherever it stands. At the start of a line no
  // entry follows; in the middle of a line the bytes before it form the last
  // entry. Writers never write zero bytes, so this is one fast scan.
  if (const void* zero = std::memchr(p + read_, 0, limit - read_)) {
    limit = static_cast<std::size_t>(static_cast<const char*>(zero) - p);
    ended_ = true;
  }
  // The state lives in locals while the bytes are moved: stores through a
  // char pointer could alias the members, which would keep them in memory.
  std::size_t read = read_;
  std::size_t write = write_;
  std::size_t lines = lines_;
  bool lineOpen = lineOpen_;
  bool skipLf = skipLf_;
  auto* starts = reinterpret_cast<std::uint32_t*>(starts_.data());
  std::size_t room = starts_.capacity() / sizeof(std::uint32_t);
  while (read < limit) {
    if (skipLf) {  // the previous piece ended with a CR
      skipLf = false;
      if (p[read] == '\n' && ++read == limit) break;
    }
    if (!lineOpen) {
      if (lines == room) {
        lines_ = lines;
        GrowIndex(p, read, text.capacity());
        starts = reinterpret_cast<std::uint32_t*>(starts_.data());
        room = starts_.capacity() / sizeof(std::uint32_t);
      }
      starts[lines++] = static_cast<std::uint32_t>(write);
      lineOpen = true;
    }
    const std::size_t end = MoveLine(p, read, write, limit);
    write += end - read;
    read = end;
    if (end == limit) break;  // the line goes on in the next piece
    p[write++] = '\0';        // over the CR, or below it
    lineOpen = false;
    read = end + 1;
    if (read == limit) {
      skipLf = true;
    } else if (p[read] == '\n') {
      ++read;
    }
  }
  read_ = std::max(read, limit);
  write_ = write;
  lines_ = lines;
  lineOpen_ = lineOpen;
  skipLf_ = skipLf;
}

TextLines LineSplitter::Finish(TextBuffer text) {
  if (lineOpen_) {  // a last line without a line end still is an entry
    if (write_ == text.size()) {
      text.PushBack('\0');
    } else {
      text.data()[write_] = '\0';
    }
    ++write_;
    lineOpen_ = false;
  }
  starts_.Reserve((lines_ + 1) * sizeof(std::uint32_t));
  starts_.Resize((lines_ + 1) * sizeof(std::uint32_t));
  reinterpret_cast<std::uint32_t*>(starts_.data())[lines_] = static_cast<std::uint32_t>(write_);
  text.Resize(write_);
  TextLines out;
  out.buffer_ = std::move(text);
  out.starts_ = std::move(starts_);
  return out;
}

}  // namespace lexra
