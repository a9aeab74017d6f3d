/*
 * Tracks which title-band image each of the two buttons shows and whether a press on it is
 * pending; the window feeds in pointer and button events, draws CloseImage() and MinimizeImage(),
 * and acts on what ButtonUp returns.
 */
#include "app/title_buttons.h"

namespace lexra {

void TitleButtons::PointerMoved(TitleButton button) noexcept {
  if (button == TitleButton::Close) {
    // PointerLeft resets the image but not the pressed mark, so moving back over a button still
    // held down shows its pressed image again.
    closeImage_ = closePressed_ ? kClosePressedImage : kCloseHoverImage;
  } else {
    minimizeImage_ = minimizePressed_ ? kMinimizePressedImage : kMinimizeHoverImage;
  }
}

void TitleButtons::PointerLeft(TitleButton button) noexcept {
  if (button == TitleButton::Close) {
    closeImage_ = kCloseImage;
  } else {
    minimizeImage_ = kMinimizeImage;
  }
}

void TitleButtons::ButtonDown(TitleButton button) noexcept {
  if (button == TitleButton::Close) {
    closeImage_ = kClosePressedImage;
    closePressed_ = true;
  } else {
    minimizeImage_ = kMinimizePressedImage;
    minimizePressed_ = true;
  }
}

TitleAction TitleButtons::ButtonUp(TitleButton button) noexcept {
  // Both marks are cleared whichever image the release lands on, and the action follows the image
  // released over, not the one pressed.
  TitleButtonUp();
  if (button == TitleButton::Close) {
    closeImage_ = kCloseImage;
    return TitleAction::Close;
  }
  minimizeImage_ = kMinimizeImage;
  return TitleAction::Minimize;
}

void TitleButtons::TitleButtonUp() noexcept {
  closePressed_ = false;
  minimizePressed_ = false;
}

bool UpdatePhraseHover(int& hoverIndex, int rowCount, int row) noexcept {
  if (rowCount <= 0) return false;
  // Out-of-range rows become -1, so row 5 of a 5-row list clears the hint once; an empty list
  // never changes hoverIndex.
  if (row < 0 || row >= rowCount) row = -1;
  if (row == hoverIndex) return false;
  hoverIndex = row;
  return true;
}

}  // namespace lexra
