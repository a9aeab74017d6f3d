// The close and minimise images of the main window's title band: which
// image each shows and what a click on it asks for, for any mouse button.
#pragma once

namespace lexra {

enum class TitleButton { Close, Minimize };
enum class TitleAction { None, Close, Minimize };

// Image numbers in the title image list.
inline constexpr int kCloseImage = 3;
inline constexpr int kCloseHoverImage = 4;
inline constexpr int kClosePressedImage = 5;
inline constexpr int kMinimizeImage = 6;
inline constexpr int kMinimizeHoverImage = 7;
inline constexpr int kMinimizePressedImage = 8;

class TitleButtons {
 public:
  int CloseImage() const noexcept { return closeImage_; }
  int MinimizeImage() const noexcept { return minimizeImage_; }
  // A button went down on the image and has not yet been released over the
  // title band.
  bool ClosePressed() const noexcept { return closePressed_; }
  bool MinimizePressed() const noexcept { return minimizePressed_; }

  // The pointer moves over the image: its hover image, or its pressed image
  // while a press on it is pending.
  void PointerMoved(TitleButton button) noexcept;
  // The pointer leaves the image: its normal image.
  void PointerLeft(TitleButton button) noexcept;
  // A mouse button goes down on the image: its pressed image, marked pressed.
  void ButtonDown(TitleButton button) noexcept;
  // A mouse button is released over the image: its normal image; both
  // pressed marks are cleared (the image lies over the title band) and the
  // window is to close or be minimised.
  TitleAction ButtonUp(TitleButton button) noexcept;
  // A mouse button is released anywhere else over the title band: both
  // pressed marks are cleared.
  void TitleButtonUp() noexcept;

 private:
  int closeImage_ = kCloseImage;
  int minimizeImage_ = kMinimizeImage;
  bool closePressed_ = false;
  bool minimizePressed_ = false;
};

// The phrase list's hint: the pointer is over row `row` (-1 when over no
// row) of a list of `rowCount` rows. When the list has rows and `row`
// differs from `hoverIndex` (HoverPhraseIndex), stores it there and returns
// true: the hint becomes that row's text, or empty for -1. Otherwise returns
// false and the hint stays.
bool UpdatePhraseHover(int& hoverIndex, int rowCount, int row) noexcept;

}  // namespace lexra
