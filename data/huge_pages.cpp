#include "data/huge_pages.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <cstdint>

namespace lexra::detail {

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

}  // namespace lexra::detail
