#include "data/text_buffer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace lexra {
namespace {

#if defined(__linux__)
// From this size on a buffer is a mapping of its own: growing it then moves
// page table entries, never bytes. Mappings start on a 2 MiB boundary and
// span whole 2 MiB units, so that the huge pages backing them stay whole
// when they move.
constexpr std::size_t kMapThreshold = std::size_t{1} << 20;
constexpr std::size_t kHuge = std::size_t{2} << 20;

std::size_t RoundUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) & ~(unit - 1); }

// A fresh read-write mapping of `bytes` (a multiple of kHuge) starting on a
// kHuge boundary; nullptr when the system refuses.
char* MapAligned(std::size_t bytes) {
  const std::size_t span = bytes + kHuge;
  void* raw = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  char* const p = static_cast<char*>(raw);
  char* const aligned = reinterpret_cast<char*>(RoundUp(reinterpret_cast<std::uintptr_t>(p), kHuge));
  if (aligned > p) ::munmap(p, static_cast<std::size_t>(aligned - p));
  char* const end = aligned + bytes;
  if (p + span > end) ::munmap(end, static_cast<std::size_t>(p + span - end));
  return aligned;
}
#endif

}  // namespace

TextBuffer::~TextBuffer() { Release(); }

TextBuffer::TextBuffer(TextBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      mapped_(std::exchange(other.mapped_, false)),
      borrowed_(std::exchange(other.borrowed_, false)),
      owner_(std::move(other.owner_)) {}

TextBuffer& TextBuffer::operator=(TextBuffer&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    mapped_ = std::exchange(other.mapped_, false);
    borrowed_ = std::exchange(other.borrowed_, false);
    owner_ = std::move(other.owner_);
  }
  return *this;
}

TextBuffer TextBuffer::View(const char* data, std::size_t size, std::shared_ptr<const void> owner) noexcept {
  TextBuffer view;
  view.data_ = const_cast<char*>(data);  // never written: Reserve copies first
  view.size_ = size;
  view.capacity_ = size;
  view.borrowed_ = true;
  view.owner_ = std::move(owner);
  return view;
}

void TextBuffer::Release() noexcept {
  if (borrowed_) {
    owner_.reset();
    data_ = nullptr;
    size_ = 0;
    capacity_ = 0;
    borrowed_ = false;
    return;
  }
  if (!data_) return;
#if defined(__linux__)
  if (mapped_) {
    ::munmap(data_, capacity_);
  } else {
    std::free(data_);
  }
#else
  std::free(data_);
#endif
  data_ = nullptr;
  size_ = 0;
  capacity_ = 0;
  mapped_ = false;
}

void TextBuffer::Reserve(std::size_t bytes) {
  if (borrowed_) {
    // Bytes of someone else's: copy them into a buffer of our own first.
    TextBuffer own;
    own.Reserve(bytes > size_ ? bytes : size_);
    if (size_ > 0) std::memcpy(own.data_, data_, size_);
    own.size_ = size_;
    *this = std::move(own);
    return;
  }
  if (bytes <= capacity_) return;
#if defined(__linux__)
  if (bytes >= kMapThreshold) {
    const std::size_t mapBytes = RoundUp(bytes, kHuge);
    char* p = nullptr;
    if (mapped_) {
      // In place when the room behind is free, else to a fresh aligned
      // place; either way the pages move, the bytes are not copied.
      void* q = ::mremap(data_, capacity_, mapBytes, 0);
      if (q == MAP_FAILED) {
        char* const target = MapAligned(mapBytes);
        if (target) {
          q = ::mremap(data_, capacity_, mapBytes, MREMAP_MAYMOVE | MREMAP_FIXED, target);
          if (q == MAP_FAILED) ::munmap(target, mapBytes);
        }
      }
      if (q != MAP_FAILED) p = static_cast<char*>(q);
    } else {
      p = MapAligned(mapBytes);
      if (p) {
#if defined(MADV_HUGEPAGE)
        // A hint for the whole mapping, which the moves above keep. Advice
        // on part of it would split it, and a split mapping cannot grow.
        // The room is not mapped ahead (no MADV_POPULATE_WRITE): each huge
        // page is then cleared just before the decoder fills it, while it
        // is still in the cache, instead of megabytes of it at each growth.
        ::madvise(p, mapBytes, MADV_HUGEPAGE);
#endif
        if (data_) {
          std::memcpy(p, data_, size_);
          std::free(data_);
        }
      }
    }
    if (!p) throw std::bad_alloc();
    data_ = p;
    capacity_ = mapBytes;
    mapped_ = true;
    return;
  }
#endif
  void* p = std::realloc(data_, bytes);
  if (!p) throw std::bad_alloc();
  data_ = static_cast<char*>(p);
  capacity_ = bytes;
}

void TextBuffer::Append(std::string_view bytes) {
  if (bytes.empty()) return;
  if (bytes.size() > capacity_ - size_) {
    std::size_t want = size_ + bytes.size();
    if (want < size_) throw std::bad_alloc();  // wrapped around
    if (want < 2 * capacity_) want = 2 * capacity_;
    if (want < 64) want = 64;
    Reserve(want);
  }
  std::memcpy(data_ + size_, bytes.data(), bytes.size());
  size_ += bytes.size();
}

}  // namespace lexra
