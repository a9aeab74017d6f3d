/*
 * Checks the X11 selection reader's connection for XInput 2.2 and, when it is there, records the
 * extension's opcode and adds OnEvent to that connection's event handlers. Watch selects or clears
 * raw key and button events for all master devices on the root window, and resets the gesture
 * tracker each time. OnEvent hands each raw press or release, with its key or button number, to
 * SelectionGesture and emits began or ended when that reports a change. opcode_ stays 0 without
 * the extension, and Available() reads that.
 */
#include "app/x11_gestures.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <memory>

#include "app/x11_selections.h"

namespace lexra {

namespace {

struct FreeDeleter {
  // xcb replies are allocated with malloc and released with free.
  void operator()(void* p) const { std::free(p); }
};

constexpr std::uint32_t kRawMask = XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE |
                                   XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS |
                                   XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE;

}  // namespace

X11Gestures::X11Gestures(X11Selections& connection, QObject* parent) : QObject(parent), connection_(connection) {
  setObjectName(QStringLiteral("X11Gestures"));
  xcb_connection_t* c = connection_.Connection();
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_input_id);
  // Without the extension the constructor returns with opcode_ at 0, so Watch never selects
  // anything and no handler is added.
  if (ext == nullptr || ext->present == 0) return;
  // Raw events reach the root window whatever grab is active from 2.1 on;
  // 2.2 is what every current server has.
  std::unique_ptr<xcb_input_xi_query_version_reply_t, FreeDeleter> version(
      xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr));
  // Only 2.2 or later passes: 1.x and 2.1 return early, while 3.0 would pass.
  if (!version || version->major_version < 2 || (version->major_version == 2 && version->minor_version < 2)) return;
  opcode_ = ext->major_opcode;
  // The handler is added only once the version check has passed, so OnEvent never runs on a server
  // without it.
  connection_.AddEventHandler([this](const void* event) { OnEvent(event); });
  // The replies waited for may have queued events the reader has not seen.
  connection_.FlushRequests();
}

void X11Gestures::Watch(bool on) {
  if (!Available() || on == watching_) return;
  watching_ = on;
  // The tracker is reset on both start and stop, so keys held across a change are not counted.
  gesture_.Reset();
  // The request takes mask headers, each followed by its mask words; one header with mask_len 1,
  // followed by one 32-bit word, matches that layout. A zero mask clears the selection.
  struct {
    xcb_input_event_mask_t head;
    std::uint32_t mask;
  } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, on ? kRawMask : 0u};
  xcb_input_xi_select_events(connection_.Connection(), connection_.Root(), 1, &mask.head);
  connection_.FlushRequests();
}

void X11Gestures::OnEvent(const void* raw) {
  const auto* generic = static_cast<const xcb_ge_generic_event_t*>(raw);
  // The top bit of response_type marks events sent by another client and is masked off; only
  // generic events of this extension go on.
  if (!watching_ || (generic->response_type & 0x7F) != XCB_GE_GENERIC || generic->extension != opcode_) return;
  // Key events are read through the button-press type as well; only event_type and detail are read
  // from it.
  const auto* event = static_cast<const xcb_input_raw_button_press_event_t*>(raw);
  using In = SelectionGesture::Input;
  switch (event->event_type) {
    case XCB_INPUT_RAW_KEY_PRESS:
    case XCB_INPUT_RAW_BUTTON_PRESS:
      if (gesture_.Pressed(event->event_type == XCB_INPUT_RAW_KEY_PRESS ? In::Key : In::Button, event->detail))
        emit began();
      break;
    case XCB_INPUT_RAW_KEY_RELEASE:
    case XCB_INPUT_RAW_BUTTON_RELEASE:
      if (gesture_.Released(event->event_type == XCB_INPUT_RAW_KEY_RELEASE ? In::Key : In::Button, event->detail))
        emit ended(gesture_.UsedPointer());
      break;
    default:
      break;
  }
}

}  // namespace lexra
