// Measures how fast lexra answers its global shortcut and the end of a
// selection drag, playing the other programs on the X server:
//
//   desk_probe tray
//     A stand-in system tray: owns _NET_SYSTEM_TRAY_S0 (so that Qt offers a
//     tray icon) and ignores what docks; runs until killed.
//   desk_probe hotkey WINDOW X Y W H WORD...
//     Per word: xclip selects it (PRIMARY); the window is hidden (closed
//     into the tray); xdotool presses Ctrl+Alt+L. Time: from the server's
//     press of the last key (an XInput 2 raw event, which every client gets
//     at the same moment) to the last change of the region's pixels, once
//     they have stayed the same for 300 ms.
//   desk_probe drag WINDOW X Y W H WORD...
//     Per word: xdotool holds the pointer's button, xclip selects the word
//     in 5 steps 40 ms apart (a drag), xdotool releases the button. Time:
//     from the server's release to the last change of the pixels.
//
// Prints the times, then the median, minimum and maximum. A word whose
// answer never shows within 3 s counts as missed (exit status 1).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <chrono>
#include <csignal>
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

// Runs `argv` with `input` on its standard input (none when null); waits
// for it unless `background`.
void Run(std::vector<const char*> argv, const std::string* input, bool wait) {
  int fds[2] = {-1, -1};
  if (input != nullptr && pipe(fds) != 0) std::exit(2);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input != nullptr) {
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
  }
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv.data()), environ) != 0) std::exit(2);
  posix_spawn_file_actions_destroy(&actions);
  if (input != nullptr) {
    close(fds[0]);
    if (write(fds[1], input->data(), input->size()) != static_cast<ssize_t>(input->size())) std::exit(2);
    close(fds[1]);
  }
  if (wait) waitpid(pid, nullptr, 0);
}

void Select(const std::string& text) { Run({"xclip", "-selection", "primary"}, &text, false); }

xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = r != nullptr ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(r);
  return atom;
}

// The region's pixels; empty while the window is not viewable.
bool Viewable(xcb_connection_t* c, xcb_window_t window) {
  xcb_get_window_attributes_reply_t* a =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
  const bool viewable = a != nullptr && a->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(a);
  return viewable;
}

// Asks the window to close, as a window manager's close button does.
void Close(xcb_connection_t* c, xcb_window_t window) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = Intern(c, "WM_PROTOCOLS");
  event.data.data32[0] = Intern(c, "WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
  xcb_flush(c);
}

int Tray(xcb_connection_t* c, const xcb_screen_t* screen) {
  const xcb_window_t window = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  const xcb_atom_t selection = Intern(c, "_NET_SYSTEM_TRAY_S0");
  xcb_set_selection_owner(c, window, selection, XCB_CURRENT_TIME);
  xcb_client_message_event_t manager{};
  manager.response_type = XCB_CLIENT_MESSAGE;
  manager.format = 32;
  manager.window = screen->root;
  manager.type = Intern(c, "MANAGER");
  manager.data.data32[0] = XCB_CURRENT_TIME;
  manager.data.data32[1] = selection;
  manager.data.data32[2] = window;
  xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&manager));
  xcb_flush(c);
  std::printf("tray\n");
  std::fflush(stdout);
  while (xcb_generic_event_t* e = xcb_wait_for_event(c)) std::free(e);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c) != 0) return 2;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (argc >= 2 && std::strcmp(argv[1], "tray") == 0) return Tray(c, screen);
  if (argc < 8) {
    std::fprintf(stderr, "usage: desk_probe tray | desk_probe hotkey|drag WINDOW X Y W H WORD...\n");
    return 2;
  }
  const bool hotkey = std::strcmp(argv[1], "hotkey") == 0;
  const auto window = static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0));
  const int x = std::atoi(argv[3]), y = std::atoi(argv[4]), w = std::atoi(argv[5]), h = std::atoi(argv[6]);

  // The server's raw presses and releases, as lexra hears them.
  const xcb_query_extension_reply_t* xi = xcb_get_extension_data(c, &xcb_input_id);
  if (xi == nullptr || xi->present == 0) return 2;
  std::free(xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr));
  struct {
    xcb_input_event_mask_t head;
    std::uint32_t mask;
  } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
         hotkey ? XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS : XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE};
  xcb_input_xi_select_events(c, screen->root, 1, &mask.head);
  xcb_flush(c);
  Run({"xdotool", "mousemove", "0", "0"}, nullptr, true);

  std::vector<double> times;
  int missed = 0;
  for (int i = 7; i < argc; ++i) {
    const std::string word = argv[i];
    if (hotkey) {
      Select(word);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      Close(c, window);
      for (int t = 0; t < 300 && Viewable(c, window); ++t) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (Viewable(c, window)) {
        std::printf("%-14s the window did not hide\n", word.c_str());
        ++missed;
        continue;
      }
    }
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) std::free(e);
    std::string last = Grab(c, window, x, y, w, h);
    if (hotkey) {
      Run({"xdotool", "key", "ctrl+alt+l"}, nullptr, false);
    } else {
      Run({"xdotool", "mousedown", "1"}, nullptr, true);
      for (int step = 1; step <= 5; ++step) {
        Select(word.substr(0, std::max<std::size_t>(1, word.size() * static_cast<std::size_t>(step) / 5)));
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
      }
      // Nothing may have been looked up while the button was held.
      if (Grab(c, window, x, y, w, h) != last) {
        std::printf("%-14s looked up before the release\n", word.c_str());
        ++missed;
      }
      Run({"xdotool", "mouseup", "1"}, nullptr, false);
    }
    Clock::time_point input{};
    bool seen = false;
    Clock::time_point lastChange{};
    bool changed = false;
    const Clock::time_point start = Clock::now();
    while (Clock::now() - start < std::chrono::seconds(3)) {
      while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
        if ((e->response_type & 0x7F) == XCB_GE_GENERIC) {
          input = Clock::now();
          seen = true;
        }
        std::free(e);
      }
      const std::string now = Grab(c, window, x, y, w, h);
      const Clock::time_point t = Clock::now();
      if (seen && now != last) {
        last = now;
        lastChange = t;
        changed = true;
      }
      if (changed && !now.empty() && t - lastChange > std::chrono::milliseconds(300)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    if (!changed) {
      std::printf("%-14s missed\n", word.c_str());
      ++missed;
      continue;
    }
    const double ms = std::max(0.0, Ms(lastChange - input));
    times.push_back(ms);
    std::printf("%-14s %7.1f ms\n", word.c_str(), ms);
  }
  lexra::bench::PrintMedian(times, missed);
  xcb_disconnect(c);
  return missed == 0 ? 0 : 1;
}
