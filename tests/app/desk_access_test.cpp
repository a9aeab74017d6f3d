// The widget-free rules of the tray icon and the global shortcut: the
// "HotKey" text, the grab masks, when a selection gesture ends, when
// closing hides the window.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/hot_key.h"
#include "app/selection_gesture.h"
#include "app/tray_rules.h"

namespace lexra {
namespace {

struct HotKeyCase {
  std::string text;
  std::optional<HotKey> key;
  std::string problem;
};

TEST(HotKeyTest, ParsesModifiersAndKey_ExplainsWhatItCannotRead) {
  const std::vector<HotKeyCase> cases = {
      {"Ctrl+Alt+L", HotKey{kControlMask | kMod1Mask, 'l'}, ""},
      {" control + ALT + l ", HotKey{kControlMask | kMod1Mask, 'l'}, ""},
      {"Super+F12", HotKey{kMod4Mask, 0xFFC9}, ""},
      {"Win+Shift+Space", HotKey{kMod4Mask | kShiftMask, 0x20}, ""},
      {"Ctrl+7", HotKey{kControlMask, '7'}, ""},
      {"Ctrl++", HotKey{kControlMask, '+'}, ""},
      {"Alt+PgDown", HotKey{kMod1Mask, 0xFF56}, ""},
      {"F1", HotKey{0, 0xFFBE}, ""},
      {"", std::nullopt, ""},     // no shortcut wanted
      {"   ", std::nullopt, ""},
      {"Ctrl+Alt+Foo", std::nullopt, "no such key: Foo"},
      {"Hyper+L", std::nullopt, "no such modifier: Hyper"},
      {"Ctrl+", std::nullopt, "the key is missing"},
      {"Ctrl++L", std::nullopt, "a modifier is missing"},
      {"F0", std::nullopt, "no such key: F0"},
      {"F36", std::nullopt, "no such key: F36"},
      {"Ctrl+\xE9", std::nullopt, "no such key: \xE9"},
  };
  for (const HotKeyCase& c : cases) {
    const HotKeyParse parsed = ParseHotKey(c.text);
    EXPECT_EQ(parsed.key, c.key) << c.text;
    EXPECT_EQ(parsed.problem, c.problem) << c.text;
  }
}

TEST(HotKeyTest, GrabsEveryLockState_MatchesPressesWhateverTheLocks) {
  const auto masks = HotKeyGrabMasks(kControlMask | kMod1Mask, kMod2Mask);
  EXPECT_EQ(masks[0], kControlMask | kMod1Mask);
  EXPECT_EQ(masks[1], kControlMask | kMod1Mask | kLockMask);
  EXPECT_EQ(masks[2], kControlMask | kMod1Mask | kMod2Mask);
  EXPECT_EQ(masks[3], kControlMask | kMod1Mask | kLockMask | kMod2Mask);
  EXPECT_TRUE(HotKeyStateMatches(kControlMask | kMod1Mask | kLockMask | kMod2Mask, kControlMask | kMod1Mask));
  EXPECT_FALSE(HotKeyStateMatches(kControlMask | kMod1Mask | kShiftMask, kControlMask | kMod1Mask));
  EXPECT_FALSE(HotKeyStateMatches(kControlMask, kControlMask | kMod1Mask));
}

TEST(SelectionGestureTest, EndsWhenNothingIsHeld_IgnoresWheelAndUnseenPresses) {
  using In = SelectionGesture::Input;
  SelectionGesture g;
  // A release whose press came before the watching: no gesture.
  EXPECT_FALSE(g.Released(In::Key, 50));
  // Shift held, a click extends the selection, then Shift is let go.
  EXPECT_TRUE(g.Pressed(In::Key, 50));
  EXPECT_FALSE(g.Pressed(In::Button, 1));
  EXPECT_FALSE(g.Pressed(In::Button, 4));  // the wheel turns meanwhile
  EXPECT_FALSE(g.Released(In::Button, 4));
  EXPECT_FALSE(g.Released(In::Button, 1));
  EXPECT_TRUE(g.Held());
  EXPECT_TRUE(g.Released(In::Key, 50));
  EXPECT_FALSE(g.Held());
  EXPECT_TRUE(g.UsedPointer());
  // A keyboard gesture (Ctrl+A); a key repeated while held counts once.
  EXPECT_TRUE(g.Pressed(In::Key, 37));
  EXPECT_FALSE(g.UsedPointer());
  g.Pressed(In::Key, 38);
  g.Pressed(In::Key, 38);
  EXPECT_FALSE(g.Released(In::Key, 38));
  EXPECT_TRUE(g.Released(In::Key, 37));
  EXPECT_FALSE(g.UsedPointer());
  // More held inputs than are kept: held until all that are kept are released.
  for (std::uint32_t k = 0; k < SelectionGesture::kMaxHeld + 5; ++k) g.Pressed(In::Key, 100 + k);
  EXPECT_FALSE(g.Released(In::Key, 100 + SelectionGesture::kMaxHeld + 1));
  for (std::uint32_t k = 0; k + 1 < SelectionGesture::kMaxHeld; ++k) EXPECT_FALSE(g.Released(In::Key, 100 + k));
  EXPECT_TRUE(g.Released(In::Key, 100 + SelectionGesture::kMaxHeld - 1));
  g.Pressed(In::Button, 1);
  g.Reset();
  EXPECT_FALSE(g.Held());
}

TEST(TrayRulesTest, CloseHidesOnlyWithIconAndOption_NeverForQuit) {
  struct Case {
    bool icon, closeToTray, quitting, hides;
  };
  for (const Case c : {Case{true, true, false, true}, Case{true, false, false, false},
                       Case{false, true, false, false}, Case{true, true, true, false}}) {
    EXPECT_EQ(ClosingHidesInTray(c.icon, c.closeToTray, c.quitting), c.hides)
        << c.icon << c.closeToTray << c.quitting;
  }
  EXPECT_EQ(TrayToolTip(""), "Lexra");
  EXPECT_EQ(TrayToolTip(" apple "), "Lexra: apple");
  EXPECT_EQ(TrayToolTip(std::string(100, 'a')), "Lexra: " + std::string(kTrayToolTipWord, 'a') + "...");
}

}  // namespace
}  // namespace lexra
