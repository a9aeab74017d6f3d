/*
 * Checks the title bar's button state machine, the phrase hover rule and the choice of Qt platform
 * against values written into each test. TitleButtons is driven only through its pointer and
 * button calls and read back through its image and pressed accessors, so each test is a run of
 * events followed by expectations.
 */
#include "app/title_buttons.h"

#include <gtest/gtest.h>

#include "app/platform_choice.h"

namespace lexra {
namespace {

TEST(TitleButtonsTest, StateTable_HoverPressLeaveRelease) {
  // Both buttons run one sequence; the lambdas pick the accessors for the button under test.
  for (const TitleButton b : {TitleButton::Close, TitleButton::Minimize}) {
    const bool close = b == TitleButton::Close;
    const int normal = close ? kCloseImage : kMinimizeImage;
    const int hover = close ? kCloseHoverImage : kMinimizeHoverImage;
    const int pressed = close ? kClosePressedImage : kMinimizePressedImage;
    TitleButtons t;
    auto image = [&] { return close ? t.CloseImage() : t.MinimizeImage(); };
    auto marked = [&] { return close ? t.ClosePressed() : t.MinimizePressed(); };
    EXPECT_EQ(image(), normal);
    t.PointerMoved(b);
    EXPECT_EQ(image(), hover);
    t.ButtonDown(b);
    EXPECT_EQ(image(), pressed);
    EXPECT_TRUE(marked());
    // Leaving with a press pending shows the normal image but keeps the mark, so coming back over
    // the button shows pressed rather than hover.
    t.PointerLeft(b);
    EXPECT_EQ(image(), normal);
    t.PointerMoved(b);  // back over it with the press pending
    EXPECT_EQ(image(), pressed);
    // Releasing over the button returns its action and clears both the mark and the pressed image.
    EXPECT_EQ(t.ButtonUp(b), close ? TitleAction::Close : TitleAction::Minimize);
    EXPECT_EQ(image(), normal);
    EXPECT_FALSE(marked());
  }
}

TEST(TitleButtonsTest, PressMoveOffReleaseOverTitle_ClearsBothMarksAndActsNot) {
  TitleButtons t;
  t.ButtonDown(TitleButton::Close);
  t.ButtonDown(TitleButton::Minimize);
  t.PointerLeft(TitleButton::Close);
  t.PointerLeft(TitleButton::Minimize);
  // Both presses slid off, then a release over the title clears both marks without acting, so the
  // next hover shows the plain hover image.
  t.TitleButtonUp();
  EXPECT_FALSE(t.ClosePressed());
  EXPECT_FALSE(t.MinimizePressed());
  EXPECT_EQ(t.CloseImage(), kCloseImage);
  EXPECT_EQ(t.MinimizeImage(), kMinimizeImage);
  t.PointerMoved(TitleButton::Close);
  EXPECT_EQ(t.CloseImage(), kCloseHoverImage);
}

TEST(TitleButtonsTest, ReleaseOutsideTheTitle_KeepsTheMark) {
  TitleButtons t;
  t.ButtonDown(TitleButton::Close);
  t.PointerLeft(TitleButton::Close);
  // Released elsewhere: nothing clears the mark, so coming back shows the
  // pressed image.
  t.PointerMoved(TitleButton::Close);
  EXPECT_EQ(t.CloseImage(), kClosePressedImage);
}

// UpdatePhraseHover returns true only when the stored row changes, and writes the new row into
// hover; the second argument is the row count and -1 means no row.
TEST(UpdatePhraseHoverTest, HintRule) {
  int hover = 0;
  // Row 0's hint only after the pointer was elsewhere.
  EXPECT_FALSE(UpdatePhraseHover(hover, 4, 0));
  EXPECT_TRUE(UpdatePhraseHover(hover, 4, 1));
  EXPECT_EQ(hover, 1);
  EXPECT_FALSE(UpdatePhraseHover(hover, 4, 1));
  EXPECT_TRUE(UpdatePhraseHover(hover, 4, -1));  // below the last row: empty hint
  EXPECT_EQ(hover, -1);
  EXPECT_TRUE(UpdatePhraseHover(hover, 4, 0));
  EXPECT_EQ(hover, 0);
  // An empty list changes nothing.
  EXPECT_FALSE(UpdatePhraseHover(hover, 0, -1));
  EXPECT_EQ(hover, 0);
}

// Fields follow PlatformEnvironment's order; as the rows show, "xcb" is chosen only when the first
// value is unset or empty, the second is set or the third is "wayland", and the fourth is
// non-empty.
TEST(PreferredQtPlatformTest, Table) {
  struct Case {
    PlatformEnvironment env;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {{std::nullopt, "wayland-0", "wayland", ":0"}, "xcb"},
      {{std::nullopt, std::nullopt, "wayland", ":0"}, "xcb"},
      {{std::nullopt, "wayland-0", std::nullopt, ":0"}, "xcb"},
      {{"", "wayland-0", "wayland", ":0"}, "xcb"},
      {{"wayland", "wayland-0", "wayland", ":0"}, std::nullopt},             // the user's choice
      {{std::nullopt, "wayland-0", "wayland", std::nullopt}, std::nullopt},  // no X server
      {{std::nullopt, "wayland-0", "wayland", ""}, std::nullopt},
      {{std::nullopt, std::nullopt, "x11", ":0"}, std::nullopt},  // already X11
      {{std::nullopt, std::nullopt, std::nullopt, std::nullopt}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(PreferredQtPlatform(c.env), c.expected);
}

}  // namespace
}  // namespace lexra
