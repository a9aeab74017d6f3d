// The presses and releases of the pointer's buttons and of the keys, from
// every program on the X server: XInput 2 raw events on the root window,
// read on the X11 selection reader's connection, so that they arrive in the
// server's order with its changes of owner. They tell the clipboard watcher
// when a gesture that may make a selection has ended (SelectionGesture).
//
// Listened to only while selected text is watched: typing elsewhere costs
// nothing otherwise. Where the server lacks XInput 2.2, Available() is false
// and the watcher keeps waiting for a selection to settle.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>

#include "app/selection_gesture.h"

namespace lexra {

class X11Selections;

class X11Gestures final : public QObject {
  Q_OBJECT
 public:
  // `connection` must outlive this object.
  explicit X11Gestures(X11Selections& connection, QObject* parent = nullptr);

  bool Available() const noexcept { return opcode_ != 0; }
  // Starts or stops listening; stopping forgets what was held.
  void Watch(bool on);
  bool Watching() const noexcept { return watching_; }

 signals:
  // A gesture began: something is held now.
  void began();
  // The gesture ended: nothing is held. `pointer`: a button was pressed
  // during it.
  void ended(bool pointer);

 private:
  void OnEvent(const void* event);

  X11Selections& connection_;
  std::uint8_t opcode_ = 0;
  bool watching_ = false;
  SelectionGesture gesture_;
};

}  // namespace lexra
