/*
 * Tracks which buttons and keys are down, so the press that starts a gesture and the release that
 * ends it can be told apart. overflow_ stands for any presses beyond kMaxHeld.
 */
#include "app/selection_gesture.h"

#include <algorithm>

namespace lexra {

namespace {
bool IsWheel(SelectionGesture::Input input, std::uint32_t detail) {
  return input == SelectionGesture::Input::Button && detail >= 4 && detail <= 7;
}
}  // namespace

bool SelectionGesture::Pressed(Input input, std::uint32_t detail) {
  if (IsWheel(input, detail)) return false;
  const bool began = !Held();
  if (began) usedPointer_ = false;
  if (input == Input::Button) usedPointer_ = true;
  const auto same = [&](const HeldInput& h) { return h.input == input && h.detail == detail; };
  // A press of an input already held adds no second entry, so a single release frees it.
  if (std::none_of(held_.begin(), held_.end(), same)) {
    if (held_.size() < kMaxHeld) {
      held_.push_back({input, detail});
    } else {
      overflow_ = true;
    }
  }
  return began;
}

bool SelectionGesture::Released(Input input, std::uint32_t detail) {
  if (!Held()) return false;
  const auto it = std::find_if(held_.begin(), held_.end(),
                               [&](const HeldInput& h) { return h.input == input && h.detail == detail; });
  if (it == held_.end()) return false;
  held_.erase(it);
  // Once every recorded input is released, the overflowed presses are taken as released too, so
  // the gesture can end.
  if (held_.empty()) overflow_ = false;
  return !Held();
}

void SelectionGesture::Reset() {
  held_.clear();
  overflow_ = false;
  usedPointer_ = false;
}

}  // namespace lexra
