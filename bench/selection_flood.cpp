// Floods a selection's ownership, then copies a word as the next owner and
// measures what lexra makes of it (bench/selection_flood.sh runs it).
//
//   selection_flood WINDOW X Y W H clipboard|primary SECONDS WORD [silent|refuse] [RATE]
//
// 1. The flooder, an X client of its own, takes the selection again and
//    again for SECONDS, as fast as the server takes its requests (or RATE
//    times a second, when given and not 0). A
//    "silent" flooder never reads its events, so a transfer asked of it is
//    never answered; a "refusing" one answers every request with no text.
// 2. The next owner, another client, takes the selection with WORD and
//    serves it (as UTF8_STRING or STRING, and TARGETS) for 5 s, counting
//    the requests it receives, while the probe watches the pixels of a
//    region of lexra's window until they have changed and then stayed the
//    same for 300 ms: the answer has settled.
// It prints the changes made, the milliseconds from the next owner taking
// the selection to the last change of the pixels (or "missed" when nothing
// changed within 10 s: exit status 1) and the requests counted.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "bench/lib/x11_probe.h"

using lexra::bench::Grab;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  if (r == nullptr) std::exit(2);
  const xcb_atom_t atom = r->atom;
  std::free(r);
  return atom;
}

xcb_connection_t* Connect() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c) != 0) std::exit(2);
  return c;
}

xcb_window_t MakeWindow(xcb_connection_t* c) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t w = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  return w;
}

// Waits until the server has handled every request sent on `c`.
void Sync(xcb_connection_t* c) { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

void Notify(xcb_connection_t* c, const xcb_selection_request_event_t& r, xcb_atom_t property) {
  xcb_selection_notify_event_t n{};
  n.response_type = XCB_SELECTION_NOTIFY;
  n.time = r.time;
  n.requestor = r.requestor;
  n.selection = r.selection;
  n.target = r.target;
  n.property = property;
  xcb_send_event(c, 0, r.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&n));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 9) {
    std::fprintf(stderr,
                 "usage: selection_flood WINDOW X Y W H clipboard|primary SECONDS WORD [silent|refuse] [RATE]\n");
    return 2;
  }
  const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]), w = std::atoi(argv[4]), h = std::atoi(argv[5]);
  const bool clipboard = std::strcmp(argv[6], "clipboard") == 0;
  const double seconds = std::atof(argv[7]);
  const std::string word = argv[8];
  const bool refuse = argc > 9 && std::strcmp(argv[9], "refuse") == 0;
  const double rate = argc > 10 ? std::atof(argv[10]) : 0;

  xcb_connection_t* probe = Connect();
  const std::string before = Grab(probe, window, x, y, w, h);

  // 1. The flood.
  xcb_connection_t* flooder = Connect();
  const xcb_atom_t selection = clipboard ? Atom(flooder, "CLIPBOARD") : static_cast<xcb_atom_t>(XCB_ATOM_PRIMARY);
  const xcb_window_t floodWindow = MakeWindow(flooder);
  long changes = 0;
  long refused = 0;
  const Clock::time_point floodStart = Clock::now();
  const auto floodTime = std::chrono::duration<double>(seconds);
  while (Clock::now() - floodStart < floodTime) {
    for (int i = 0; i < 500; ++i) xcb_set_selection_owner(flooder, floodWindow, selection, XCB_CURRENT_TIME);
    changes += 500;
    xcb_flush(flooder);
    if (rate > 0) {
      std::this_thread::sleep_until(floodStart + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(changes / rate)));
    }
    if (refuse) {
      while (xcb_generic_event_t* e = xcb_poll_for_event(flooder)) {
        if ((e->response_type & 0x7F) == XCB_SELECTION_REQUEST) {
          Notify(flooder, *reinterpret_cast<xcb_selection_request_event_t*>(e), XCB_ATOM_NONE);
          ++refused;
        }
        std::free(e);
      }
    }
  }
  Sync(flooder);
  const double floodSeconds = Ms(Clock::now() - floodStart) / 1000;
  std::printf("flood: %ld owner changes in %.1f s (%.0f a second), %s", changes, floodSeconds,
              static_cast<double>(changes) / floodSeconds, refuse ? "refusing" : "never answering");
  if (refuse) std::printf(" (%ld requests refused)", refused);
  std::printf("\n");

  // 2. The next owner.
  xcb_connection_t* owner = Connect();
  const xcb_window_t ownerWindow = MakeWindow(owner);
  const xcb_atom_t utf8 = Atom(owner, "UTF8_STRING");
  const xcb_atom_t targets = Atom(owner, "TARGETS");
  xcb_set_selection_owner(owner, ownerWindow, selection, XCB_CURRENT_TIME);
  Sync(owner);
  const Clock::time_point owned = Clock::now();
  std::string last = before;
  Clock::time_point lastChange{};
  bool changed = false;
  bool settled = false;
  long requests = 0;
  long firstSecond = 0;
  long targetRequests = 0;
  while (Clock::now() - owned < std::chrono::seconds(5) ||
         (!settled && Clock::now() - owned < std::chrono::seconds(10))) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(owner)) {
      if ((e->response_type & 0x7F) == XCB_SELECTION_REQUEST) {
        const auto& r = *reinterpret_cast<xcb_selection_request_event_t*>(e);
        ++requests;
        if (Clock::now() - owned < std::chrono::seconds(1)) ++firstSecond;
        xcb_atom_t property = r.property != XCB_ATOM_NONE ? r.property : r.target;
        if (r.target == targets) {
          ++targetRequests;
          const xcb_atom_t offered[] = {targets, utf8, XCB_ATOM_STRING};
          xcb_change_property(owner, XCB_PROP_MODE_REPLACE, r.requestor, property, XCB_ATOM_ATOM, 32, 3, offered);
        } else if (r.target == utf8 || r.target == XCB_ATOM_STRING) {
          xcb_change_property(owner, XCB_PROP_MODE_REPLACE, r.requestor, property, r.target, 8,
                              static_cast<std::uint32_t>(word.size()), word.data());
        } else {
          property = XCB_ATOM_NONE;
        }
        Notify(owner, r, property);
      }
      std::free(e);
    }
    xcb_flush(owner);
    if (!settled) {
      const std::string now = Grab(probe, window, x, y, w, h);
      const Clock::time_point t = Clock::now();
      if (now != last) {
        last = now;
        lastChange = t;
        changed = true;
      }
      settled = changed && t - lastChange > std::chrono::milliseconds(300);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (settled) {
    std::printf("answer: %.1f ms after the copy\n", Ms(lastChange - owned));
  } else {
    std::printf("answer: missed\n");
  }
  std::printf("requests to the next owner: %ld in 5 s (%ld in the first second; %ld for its TARGETS)\n", requests,
              firstSecond, targetRequests);
  xcb_disconnect(owner);
  xcb_disconnect(flooder);
  xcb_disconnect(probe);
  return settled ? 0 : 1;
}
