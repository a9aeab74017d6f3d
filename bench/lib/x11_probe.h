// What the X11 probes of bench/ share: reading a window's pixels and
// printing a run's times.
#pragma once

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace lexra::bench {

// The pixels of the rectangle (x, y, w, h) of `window` as the server has
// them (Z-pixmap bytes); empty when the server refuses.
inline std::string Grab(xcb_connection_t* c, xcb_window_t window, int x, int y, int w, int h) {
  xcb_get_image_reply_t* image =
      xcb_get_image_reply(c,
                          xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(x),
                                        static_cast<std::int16_t>(y), static_cast<std::uint16_t>(w),
                                        static_cast<std::uint16_t>(h), ~0u),
                          nullptr);
  if (image == nullptr) return {};
  std::string pixels(reinterpret_cast<const char*>(xcb_get_image_data(image)),
                     static_cast<std::size_t>(xcb_get_image_data_length(image)));
  std::free(image);
  return pixels;
}

// "median M ms  min A  max B  (N answers, K missed)", nothing without times.
inline void PrintMedian(std::vector<double> times, int missed) {
  if (times.empty()) return;
  std::sort(times.begin(), times.end());
  const std::size_t n = times.size();
  const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
  std::printf("median %.1f ms  min %.1f  max %.1f  (%zu answers, %d missed)\n", median, times.front(), times.back(),
              n, missed);
}

}  // namespace lexra::bench
