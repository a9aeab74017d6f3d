/*
 * Grabs one key combination on the root window of the X11 selection reader's connection and turns
 * its presses into the pressed signal. Grab reads the keyboard mapping to find a keycode for the
 * keysym and finds which modifier bit Num Lock sits on. It then grabs that keycode once for each
 * distinct mask; if any grab fails, every mask is ungrabbed again. The keycode, modifiers and Num
 * Lock mask kept on success are what Ungrab and OnEvent use, and a keycode of 0 means nothing is
 * held. Events reach OnEvent through the handler the constructor adds to the connection.
 */
#include "app/global_hotkey.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "app/x11_selections.h"

namespace lexra {

namespace {

// libxcb allocates replies and errors with malloc and leaves them to the caller to free; a Reply
// owns one of them.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

constexpr std::uint32_t kNumLockKeysym = 0xFF7F;

// The keyboard's keysyms: keysymsPer entries for each keycode from `first`.
struct KeyboardMap {
  xcb_keycode_t first = 0;
  int keysymsPer = 0;
  std::vector<xcb_keysym_t> keysyms;

  bool Gives(xcb_keycode_t code, std::uint32_t keysym) const {
    if (code < first || keysymsPer <= 0) return false;
    // Rows of keysyms lie back to back: with first 8 and keysymsPer 4, keycode 10 starts at index
    // 8.
    const std::size_t at = static_cast<std::size_t>(code - first) * static_cast<std::size_t>(keysymsPer);
    // A keysym list shorter than the keycode range makes the codes past its end give nothing.
    if (at + static_cast<std::size_t>(keysymsPer) > keysyms.size()) return false;
    return std::find(keysyms.begin() + static_cast<std::ptrdiff_t>(at),
                     keysyms.begin() + static_cast<std::ptrdiff_t>(at + static_cast<std::size_t>(keysymsPer)),
                     keysym) != keysyms.begin() + static_cast<std::ptrdiff_t>(at + static_cast<std::size_t>(keysymsPer));
  }
  // The first keycode giving `keysym` unshifted, else the first giving it
  // at all.
  std::optional<xcb_keycode_t> Find(std::uint32_t keysym) const {
    if (keysymsPer <= 0) return std::nullopt;
    const std::size_t codes = keysyms.size() / static_cast<std::size_t>(keysymsPer);
    for (std::size_t i = 0; i < codes; ++i) {
      // Column 0 of each row is the unshifted keysym, so this first pass prefers a key that needs
      // no Shift.
      if (keysyms[i * static_cast<std::size_t>(keysymsPer)] == keysym)
        return static_cast<xcb_keycode_t>(first + i);
    }
    for (std::size_t i = 0; i < codes; ++i) {
      if (Gives(static_cast<xcb_keycode_t>(first + i), keysym)) return static_cast<xcb_keycode_t>(first + i);
    }
    return std::nullopt;
  }
};

KeyboardMap ReadKeyboardMap(xcb_connection_t* c) {
  KeyboardMap map;
  const xcb_setup_t* setup = xcb_get_setup(c);
  map.first = setup->min_keycode;
  // X keycodes run from at least 8 to at most 255, so the count fits the 8-bit field the request
  // takes.
  const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
  Reply<xcb_get_keyboard_mapping_reply_t> reply(
      xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, map.first, count), nullptr));
  // With no reply keysymsPer stays 0, so Gives and Find find nothing and Grab answers NoKey.
  if (!reply) return map;
  map.keysymsPer = reply->keysyms_per_keycode;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply.get());
  map.keysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(reply.get()));
  return map;
}

// The modifier Num Lock is mapped to; 0 when none.
std::uint16_t NumLockMask(xcb_connection_t* c, const KeyboardMap& map) {
  Reply<xcb_get_modifier_mapping_reply_t> reply(
      xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
  if (!reply) return 0;
  const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply.get());
  const int per = reply->keycodes_per_modifier;
  // There are eight modifier rows (Shift, Lock, Control, Mod1 to Mod5) of per keycodes each; row m
  // is mask bit m, so Num Lock on Mod2 gives 0x10.
  for (int m = 0; m < 8; ++m) {
    for (int k = 0; k < per; ++k) {
      const xcb_keycode_t code = codes[m * per + k];
      // Unused slots in a row hold keycode 0.
      if (code != 0 && map.Gives(code, kNumLockKeysym)) return static_cast<std::uint16_t>(1u << m);
    }
  }
  return 0;
}

std::vector<std::uint16_t> DistinctMasks(const HotKey& key, std::uint16_t numLock) {
  std::vector<std::uint16_t> masks;
  // Repeated masks are dropped, so each mask is grabbed and ungrabbed only once.
  for (std::uint16_t m : HotKeyGrabMasks(key.modifiers, numLock)) {
    if (std::find(masks.begin(), masks.end(), m) == masks.end()) masks.push_back(m);
  }
  return masks;
}

}  // namespace

GlobalHotKey::GlobalHotKey(X11Selections& connection, QObject* parent) : QObject(parent), connection_(connection) {
  setObjectName(QStringLiteral("GlobalHotKey"));
  connection_.AddEventHandler([this](const void* event) { OnEvent(event); });
}

GlobalHotKey::Outcome GlobalHotKey::Grab(const HotKey& key) {
  // Any earlier grab is released first, so a Grab that fails leaves nothing grabbed.
  Ungrab();
  xcb_connection_t* c = connection_.Connection();
  if (xcb_connection_has_error(c) != 0) return Outcome::Failed;
  const KeyboardMap map = ReadKeyboardMap(c);
  const std::optional<xcb_keycode_t> code = map.Find(key.keysym);
  if (!code) return Outcome::NoKey;
  const std::uint16_t numLock = NumLockMask(c, map);
  const std::vector<std::uint16_t> masks = DistinctMasks(key, numLock);
  std::vector<xcb_void_cookie_t> cookies;
  for (std::uint16_t m : masks) {
    // Both grab modes are asynchronous, so neither keyboard nor pointer is frozen after a press.
    cookies.push_back(xcb_grab_key_checked(c, 1, connection_.Root(), m, *code, XCB_GRAB_MODE_ASYNC,
                                           XCB_GRAB_MODE_ASYNC));
  }
  Outcome outcome = Outcome::Grabbed;
  // Every cookie is checked: BadAccess on any mask gives Taken, which no other error replaces,
  // while other errors give Failed only when nothing was taken.
  for (const xcb_void_cookie_t& cookie : cookies) {
    Reply<xcb_generic_error_t> error(xcb_request_check(c, cookie));
    if (!error) continue;
    if (error->error_code == XCB_ACCESS) {
      outcome = Outcome::Taken;
    } else if (outcome == Outcome::Grabbed) {
      outcome = Outcome::Failed;
    }
  }
  if (outcome != Outcome::Grabbed) {
    // Whatever part was had is let go: the combination is someone else's.
    for (std::uint16_t m : masks) xcb_ungrab_key(c, *code, connection_.Root(), m);
  } else {
    // The grab is recorded only on full success, so Ungrab and OnEvent do nothing after a failure.
    keycode_ = *code;
    modifiers_ = key.modifiers;
    numLockMask_ = numLock;
    down_ = false;
  }
  // The replies waited for may have queued events the reader has not seen.
  connection_.FlushRequests();
  return outcome;
}

void GlobalHotKey::Ungrab() {
  if (keycode_ == 0) return;
  xcb_connection_t* c = connection_.Connection();
  // The masks are rebuilt from the stored modifiers and Num Lock mask, so they match those
  // grabbed; the keysym plays no part in them.
  for (std::uint16_t m : DistinctMasks(HotKey{modifiers_, 0}, numLockMask_))
    xcb_ungrab_key(c, keycode_, connection_.Root(), m);
  connection_.FlushRequests();
  keycode_ = 0;
}

void GlobalHotKey::OnEvent(const void* raw) {
  if (keycode_ == 0) return;
  const auto* event = static_cast<const xcb_key_press_event_t*>(raw);
  // The top bit marks events sent by another client; masking it off lets those through too.
  const std::uint8_t type = event->response_type & 0x7F;
  // Press and release events share the layout that holds detail and state.
  if (event->detail != keycode_) return;
  if (type == XCB_KEY_RELEASE) {
    down_ = false;
  } else if (type == XCB_KEY_PRESS && HotKeyStateMatches(event->state, modifiers_) && !down_) {
    down_ = true;
    emit pressed();
  }
}

}  // namespace lexra
