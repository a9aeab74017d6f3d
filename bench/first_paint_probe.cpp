// An X client that times a program's first drawing into a window of its
// own, from exec: it watches every top-level window created on the screen
// with the DAMAGE extension, starts the program, and prints the time from
// just before exec to the first damage of one of its windows (the first
// frame on the screen), then ends the program (SIGTERM) and waits for it.
//   first_paint_probe PROGRAM [ARGS...]   (prints "first_paint_ms N")
// Exits with 1 when no drawing came within 30 s.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first_paint_probe PROGRAM [ARGS...]\n");
    return 2;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return 2;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
  if (damage == nullptr || !damage->present) return 2;
  free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(c);

  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  double ms = -1;
  pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
  while (ms < 0 && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(30)) {
    xcb_generic_event_t* e = xcb_poll_for_event(c);
    if (e == nullptr) {
      if (xcb_connection_has_error(c)) break;
      poll(&pfd, 1, 100);
      continue;
    }
    const int type = e->response_type & 0x7f;
    if (type == XCB_CREATE_NOTIFY) {
      // Every new top-level window: its drawing is reported, not just the
      // first window the program maps.
      const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(e);
      xcb_damage_create(c, xcb_generate_id(c), created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
      xcb_flush(c);
    } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
      ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    free(e);
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  if (ms < 0) return 1;
  std::printf("first_paint_ms %.1f\n", ms);
  return 0;
}
