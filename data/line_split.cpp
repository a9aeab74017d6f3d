// Line splitting of decoded dictionary blocks, done in place: this runs
// over every byte the loader decodes, so it uses memchr and moves each line
// at most once.
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "data/dictionary_set.h"
#include "data/packed_file.h"

namespace lexra {

TextLines TextLines::Split(std::string text) {
  // The line index holds 32-bit offsets, and every line gains a zero byte:
  // a text this large could not be indexed (no packed file comes near it).
  constexpr std::size_t kMaxText = std::numeric_limits<std::uint32_t>::max() - 1;
  if (text.size() > kMaxText) text.resize(kMaxText);

  // A zero byte ends the text wherever it stands. At the start of a line no
  // entry follows; in the middle of a line the bytes before it form the last
  // entry. Writers never write zero bytes, so this is one fast scan.
  if (const void* zero = std::memchr(text.data(), 0, text.size())) {
    text.resize(static_cast<std::size_t>(static_cast<const char*>(zero) - text.data()));
  }

  const std::size_t n = text.size();
  TextLines out;
  // Room for lines of 8 bytes on average, line end included (dictionary
  // lines are longer), so the index rarely has to grow and copy itself.
  out.starts_.reserve(n / 8 + 2);
  detail::AdviseHugePages(out.starts_.data(), out.starts_.capacity() * sizeof(std::uint32_t));
  // A last line without a line end needs one more byte for its zero; this is
  // the only case that grows the text (the loader reserves room for it).
  if (n > 0 && text[n - 1] != '\r' && !(n > 1 && text[n - 1] == '\n' && text[n - 2] == '\r')) {
    text.push_back('\0');
  }
  char* const p = text.data();
  std::size_t read = 0;
  std::size_t write = 0;  // never passes `read`: each line end shrinks to one zero byte
  while (read < n) {
    const void* cr = std::memchr(p + read, '\r', n - read);
    const std::size_t end = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - p) : n;
    const std::size_t len = end - read;
    out.starts_.push_back(static_cast<std::uint32_t>(write));
    if (write != read) std::memmove(p + write, p + read, len);
    write += len;
    p[write++] = '\0';
    read = end + 1;  // past the CR
    if (read < n && p[read] == '\n') ++read;
  }
  out.starts_.push_back(static_cast<std::uint32_t>(write));
  text.resize(write);
  out.buffer_ = std::move(text);
  return out;
}

}  // namespace lexra
