// A hint for the loader's large buffers (Linux only; no effect elsewhere).
#pragma once

#include <cstddef>

namespace lexra::detail {

// Asks the system to back a large buffer with huge pages where it can
// (Linux with transparent huge pages on request), and with `populate` to map
// all of it at once: touching fresh memory one 4 KiB page at a time is
// otherwise a large share of the loading time. Only for buffers that will be
// filled (`populate`) or mostly filled. No effect on small buffers or on
// other systems; never fails.
void AdviseHugePages(void* data, std::size_t bytes, bool populate = false) noexcept;

}  // namespace lexra::detail
