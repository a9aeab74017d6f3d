// When a gesture that may make a selection ends: the pointer's buttons and
// the keys, as the platform reports their presses and releases from every
// program (X11: XInput 2 raw events on the root window). Standard C++ only.
//
// A gesture lasts from the first press to the release that leaves nothing
// held. A release whose press was not seen (held before the watching
// began) ends nothing; the wheel's buttons (4 to 7) are no gesture. What is
// kept is bounded: at most kMaxHeld inputs, and a press beyond them is
// treated as held until everything is released.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lexra {

class SelectionGesture {
 public:
  static constexpr std::size_t kMaxHeld = 32;
  enum class Input { Button, Key };

  // Returns whether this press began a gesture.
  bool Pressed(Input input, std::uint32_t detail);
  // Returns whether this release ended the gesture (nothing is held now).
  bool Released(Input input, std::uint32_t detail);
  bool Held() const noexcept { return !held_.empty() || overflow_; }
  // Whether a pointer button was pressed during the gesture under way or
  // the one that ended last: a selection dragged by its owner may change
  // its text without a change of owner, so its text is read again then.
  bool UsedPointer() const noexcept { return usedPointer_; }
  // Forgets everything held (watching stopped).
  void Reset();

 private:
  struct HeldInput {
    Input input;
    std::uint32_t detail;
  };
  std::vector<HeldInput> held_;
  bool overflow_ = false;
  bool usedPointer_ = false;
};

}  // namespace lexra
