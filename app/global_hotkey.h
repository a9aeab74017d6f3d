// The global shortcut on X11 (and for XWayland programs): the "HotKey"
// combination grabbed on the root window, on the X11 selection reader's
// connection, so that a press in any program reaches this one. It is
// grabbed with every state of Caps Lock and Num Lock. A combination another
// program already holds cannot be had (the server answers BadAccess): then
// nothing is grabbed and Grab says so.
//
// The keyboard's layout is looked at when grabbing; a layout changed later
// keeps the key grabbed where it was.
#pragma once

#include <QObject>
#include <cstdint>

#include "app/hot_key.h"

namespace lexra {

class X11Selections;

class GlobalHotKey final : public QObject {
  Q_OBJECT
 public:
  enum class Outcome {
    Grabbed,
    Taken,   // another program holds the combination
    NoKey,   // the keyboard has no key that gives the keysym
    Failed,  // the server refused otherwise, or the connection is gone
  };

  // `connection` must outlive this object. Closing the connection lets go
  // of the grab.
  explicit GlobalHotKey(X11Selections& connection, QObject* parent = nullptr);

  // Grabs `key`, letting go of the combination grabbed before.
  Outcome Grab(const HotKey& key);
  void Ungrab();
  bool Grabbed() const noexcept { return keycode_ != 0; }

 signals:
  // The combination was pressed (a key held down and repeating counts once).
  void pressed();

 private:
  void OnEvent(const void* event);

  X11Selections& connection_;
  std::uint8_t keycode_ = 0;
  std::uint16_t modifiers_ = 0;
  std::uint16_t numLockMask_ = 0;
  bool down_ = false;
};

}  // namespace lexra
