// `TextBuffer`: the growable byte buffer that holds the text of a TextLines.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace lexra {

// A contiguous byte buffer like std::string, without its zero terminator,
// that grows without copying its bytes where the system allows it: on
// Linux a large buffer is a private mapping that grows with mremap, so a
// text that doubles its capacity over and over as it decodes costs no more
// than one allocation of the final size. Elsewhere it grows with realloc.
//
// Contract: Reserve throws std::bad_alloc when the memory is not there and
// then leaves the buffer as it was. Resize never allocates: bytes it adds
// are uninitialised until the caller writes them.
class TextBuffer {
 public:
  TextBuffer() noexcept = default;
  ~TextBuffer();
  TextBuffer(TextBuffer&& other) noexcept;
  TextBuffer& operator=(TextBuffer&& other) noexcept;
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;

  // A buffer over `size` bytes that live elsewhere (a read-only mapping of
  // a decoded-data cache file), kept alive by `owner` (may be empty when
  // the caller keeps them alive). Reading it costs nothing; the first
  // Reserve or Append copies the bytes into memory of its own.
  static TextBuffer View(const char* data, std::size_t size, std::shared_ptr<const void> owner) noexcept;

  char* data() noexcept { return data_; }
  const char* data() const noexcept { return data_; }
  std::size_t size() const noexcept { return size_; }
  std::size_t capacity() const noexcept { return capacity_; }

  // Makes capacity() at least `bytes`, keeping the content (the first
  // size() bytes). A large buffer asks the system for huge pages; its new
  // room is mapped as it is first written.
  void Reserve(std::size_t bytes);
  // Sets size() to `bytes` <= capacity().
  void Resize(std::size_t bytes) noexcept { size_ = bytes; }
  // Appends, growing geometrically.
  void Append(std::string_view bytes);
  void PushBack(char c) { Append(std::string_view(&c, 1)); }

 private:
  void Release() noexcept;

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  bool mapped_ = false;  // data_ is an anonymous mapping of capacity_ bytes
  bool borrowed_ = false;  // data_ belongs to owner_ (or the caller), never written
  std::shared_ptr<const void> owner_;
};

}  // namespace lexra
