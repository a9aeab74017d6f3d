// Measures how fast lexra answers what another X client copies or selects.
// It plays the other program: for each word it starts `xclip` to own the
// clipboard (or the PRIMARY selection) with the word, notes the moment the
// ownership changed (XFixes, on a connection of its own), and watches the
// pixels of a region of lexra's window until they have changed and then
// stayed the same for 300 ms: the answer has settled. It prints, per word,
// the milliseconds from the last ownership change to the last change of the
// pixels, then the median, minimum and maximum.
//
//   clipboard_probe WINDOW X Y W H clipboard|primary BURST WORD...
//
// BURST > 1 plays a selection being dragged: the word's first letters are
// selected one more at a time, BURST changes 40 ms apart, the last the
// whole word; the time then counts from that last change. A word whose
// answer never shows within 3 s counts as missed (exit status 1).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/lib/x11_probe.h"

extern char** environ;

using lexra::bench::Grab;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Starts `xclip -selection SEL` with `text` on its standard input; xclip
// takes the selection and serves it from the background. Does not wait.
void Own(const char* selection, const std::string& text) {
  int fds[2];
  if (pipe(fds) != 0) std::exit(2);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  // The background xclip must not hold the probe's output open.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const char* argv[] = {"xclip", "-selection", selection, nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xclip", &actions, nullptr, const_cast<char**>(argv), environ) != 0) std::exit(2);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[0]);
  if (write(fds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::exit(2);
  close(fds[1]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 9) {
    std::fprintf(stderr, "usage: clipboard_probe WINDOW X Y W H clipboard|primary BURST WORD...\n");
    return 2;
  }
  const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]), w = std::atoi(argv[4]), h = std::atoi(argv[5]);
  const char* selection = argv[6];
  const int burst = std::max(1, std::atoi(argv[7]));

  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c) != 0) return 2;
  xcb_xfixes_query_version_reply_t* v =
      xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr);
  if (v == nullptr) return 2;
  std::free(v);
  const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  xcb_atom_t atom = XCB_ATOM_PRIMARY;
  if (std::strcmp(selection, "clipboard") == 0) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 9, "CLIPBOARD"), nullptr);
    atom = r->atom;
    std::free(r);
  }
  xcb_xfixes_select_selection_input(c, screen->root, atom,
                                    XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
  xcb_flush(c);

  std::vector<double> times;
  int missed = 0;
  for (int i = 8; i < argc; ++i) {
    const std::string word = argv[i];
    const std::string before = Grab(c, window, x, y, w, h);
    int owned = 0;
    Clock::time_point lastOwned{};
    std::string last = before;
    Clock::time_point lastChange{};
    bool changed = false;
    int spawned = 0;
    const Clock::time_point start = Clock::now();
    while (Clock::now() - start < std::chrono::seconds(3)) {
      // The drag grows the selection to the whole word, one change each 40 ms.
      if (spawned < burst && Clock::now() - start >= spawned * std::chrono::milliseconds(40)) {
        ++spawned;
        const std::size_t n =
            spawned == burst ? word.size() : std::max<std::size_t>(1, word.size() * spawned / burst);
        Own(selection, word.substr(0, n));
      }
      while (waitpid(-1, nullptr, WNOHANG) > 0) {
      }
      while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
        if ((e->response_type & 0x7F) == xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY) {
          ++owned;
          lastOwned = Clock::now();
        }
        std::free(e);
      }
      const std::string now = Grab(c, window, x, y, w, h);
      const Clock::time_point t = Clock::now();
      if (now != last) {
        last = now;
        lastChange = t;
        changed = true;
      }
      if (changed && owned >= burst && t - lastChange > std::chrono::milliseconds(300)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!changed || owned < burst) {
      std::printf("%-14s missed\n", word.c_str());
      ++missed;
      continue;
    }
    // The probe reads the ownership event within about a millisecond of
    // its arrival; lexra cannot have answered before it arrived.
    const double ms = std::max(0.0, Ms(lastChange - lastOwned));
    times.push_back(ms);
    std::printf("%-14s %7.1f ms\n", word.c_str(), ms);
  }
  lexra::bench::PrintMedian(times, missed);
  xcb_disconnect(c);
  return missed == 0 ? 0 : 1;
}
