#include "app/clipboard_watcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace lexra {
namespace {

// A clipboard the test fills; it counts how often it is read.
class FakeClipboard final : public ClipboardReader {
 public:
  std::string Text() override {
    ++textReads;
    return text;
  }
  bool HasText() override {
    ++hasTextAsks;
    return hasText;
  }
  bool TooLong() override { return tooLong; }
  bool ReportsChanges() const override { return reportsChanges; }
  bool Pending() override { return pending; }
  std::string text;
  bool pending = false;
  bool hasText = true;
  bool tooLong = false;
  bool reportsChanges = true;
  int textReads = 0;
  int hasTextAsks = 0;
};

// Records what the watcher does to the window; a search finds the words
// listed in `known`.
class FakeWindow final : public ClipboardWatcherHost {
 public:
  bool MonitoringOn() const override { return monitoring; }
  bool AutoRemAlpha() const override { return autoRemAlpha; }
  void SetWordEditText(std::string_view text) override { wordEdit = text; }
  void SetLookupWord(std::string word) override { lookupWord = std::move(word); }
  bool SearchWordEditText() override {
    searches.push_back(wordEdit);
    for (const std::string& k : known) {
      if (k == wordEdit) return true;
    }
    return false;
  }
  void RunInflectionFallback() override { fallbacks.push_back(lookupWord); }
  void ScheduleCheck() override { ++checksAsked; }
  void ScheduleSelectionCheck(std::chrono::milliseconds delay) override { selectionDelays.push_back(delay); }
  bool UseSelection() const override { return useSelection; }
  bool SelectionIsOwn() const override { return selectionIsOwn; }
  void ShowAnswer() override { shownAfter.push_back(searches.size()); }

  bool monitoring = true;
  // At each ShowAnswer, how many searches had run.
  std::vector<std::size_t> shownAfter;
  bool useSelection = true;
  bool selectionIsOwn = false;
  int checksAsked = 0;
  std::vector<std::chrono::milliseconds> selectionDelays;
  bool autoRemAlpha = true;
  std::string wordEdit = "typed";
  std::string lookupWord;
  std::vector<std::string> known = {"apple"};
  std::vector<std::string> searches;
  std::vector<std::string> fallbacks;
};

class ClipboardWatcherTest : public ::testing::Test {
 protected:
  // The user copies `text` in another program; the platform reports it.
  void Copy(std::string text, bool isText = true) {
    clipboard_.text = std::move(text);
    clipboard_.hasText = isText;
    watcher_.ClipboardChanged();
  }
  using Strings = std::vector<std::string>;

  FakeClipboard clipboard_;
  FakeWindow window_;
  ClipboardWatcher watcher_{clipboard_, window_};
};

TEST_F(ClipboardWatcherTest, Tick_NewText_PutsItLowerCasedIntoWordEditAndSearches) {
  Copy("  Apple\r\n");
  watcher_.Tick();
  EXPECT_EQ(window_.wordEdit, "apple");
  EXPECT_EQ(window_.searches, Strings{"apple"});
  EXPECT_TRUE(window_.fallbacks.empty());
  EXPECT_EQ(watcher_.LastClipboardText(), "apple");
}

TEST_F(ClipboardWatcherTest, Tick_SameTextAgain_DoesNothing) {
  Copy("Apple");
  watcher_.Tick();
  for (const char* again : {"Apple", "apple ", "APPLE"}) {
    Copy(again);
    watcher_.Tick();
  }
  EXPECT_EQ(window_.searches, Strings{"apple"});
}

TEST_F(ClipboardWatcherTest, Tick_ChangeTestComesBeforeCleaning_PunctuationVariantsAreEachLookedUp) {
  Copy("apple.");
  watcher_.Tick();
  EXPECT_EQ(window_.wordEdit, "apple");
  Copy("apple,");
  watcher_.Tick();
  EXPECT_EQ(window_.searches, (Strings{"apple", "apple"}));
  EXPECT_EQ(watcher_.LastClipboardText(), "apple,");
}

TEST_F(ClipboardWatcherTest, Tick_AutoRemAlphaOff_KeepsThePunctuation) {
  window_.autoRemAlpha = false;
  Copy("Apple.");
  watcher_.Tick();
  EXPECT_EQ(window_.wordEdit, "apple.");
}

TEST_F(ClipboardWatcherTest, Tick_CleanedTextIsNotTrimmedAgain) {
  Copy("apple 2");
  watcher_.Tick();
  EXPECT_EQ(window_.wordEdit, "apple ");
}

TEST_F(ClipboardWatcherTest, Tick_LongText_IsNeverLookedUpAndNeverBecomesTheLastText) {
  const std::string letters40(40, 'a');
  Copy(letters40);
  for (int i = 0; i < 3; ++i) watcher_.Tick();
  EXPECT_TRUE(window_.searches.empty());
  EXPECT_EQ(window_.wordEdit, "typed");
  EXPECT_EQ(watcher_.LastClipboardText(), "");
  // The limit counts the cleaned text: 40 characters of which 32 are letters pass.
  Copy(std::string(32, 'b') + "12345678");
  watcher_.Tick();
  EXPECT_EQ(window_.wordEdit, std::string(32, 'b'));
  Copy(std::string(33, 'c'));
  watcher_.Tick();
  EXPECT_EQ(window_.wordEdit, std::string(32, 'b'));
}

TEST_F(ClipboardWatcherTest, Tick_NonTextAfterAWord_ThenTheWordAgain_IsNoNewLookup) {
  Copy("apple");
  watcher_.Tick();
  Copy("", /*isText=*/false);  // a picture
  watcher_.Tick();
  Copy("apple");
  watcher_.Tick();
  EXPECT_EQ(window_.searches, Strings{"apple"});
  EXPECT_EQ(window_.wordEdit, "apple");
}

TEST_F(ClipboardWatcherTest, Tick_TextThatIsNotPlainTextNow_DoesNothingAndKeepsTheLastText) {
  Copy("pear", /*isText=*/true);
  clipboard_.hasText = false;  // the text was read, but the clipboard holds no plain text any more
  watcher_.Tick();
  EXPECT_TRUE(window_.searches.empty());
  EXPECT_EQ(watcher_.LastClipboardText(), "");
}

TEST_F(ClipboardWatcherTest, Tick_EmptyRead_NeverClearsWordEditNorSearches) {
  Copy("apple");
  watcher_.Tick();
  window_.wordEdit = "typed by the user";
  // An owner that does not answer: the read gives an empty text although
  // the clipboard claims to hold text.
  Copy("", /*isText=*/true);
  clipboard_.text = "";
  for (int i = 0; i < 3; ++i) watcher_.Tick();
  EXPECT_EQ(window_.wordEdit, "typed by the user");
  EXPECT_EQ(window_.searches, Strings{"apple"});
  EXPECT_EQ(watcher_.LastClipboardText(), "apple");
  Copy("   \t\r\n");
  watcher_.Tick();
  EXPECT_EQ(window_.wordEdit, "typed by the user");
}

TEST_F(ClipboardWatcherTest, Tick_WordNotFound_RunsTheFallbackWithTheLowerCasedWord) {
  Copy("Walked");
  watcher_.Tick();
  EXPECT_EQ(window_.searches, Strings{"walked"});
  EXPECT_EQ(window_.fallbacks, Strings{"walked"});
}

TEST_F(ClipboardWatcherTest, Tick_MonitoringOff_ChangesNothing_SwitchingOnLooksUpTheCurrentText) {
  window_.monitoring = false;
  Copy("apple");
  watcher_.Tick();
  watcher_.Tick();
  EXPECT_TRUE(window_.searches.empty());
  EXPECT_EQ(clipboard_.textReads, 0);
  window_.monitoring = true;
  watcher_.Tick();
  EXPECT_EQ(window_.searches, Strings{"apple"});
}

TEST_F(ClipboardWatcherTest, Tick_SwitchedOnAgainWithTheLastLookedUpText_DoesNothing) {
  Copy("apple");
  watcher_.Tick();
  window_.monitoring = false;
  watcher_.Tick();
  window_.monitoring = true;
  watcher_.Tick();
  EXPECT_EQ(window_.searches, Strings{"apple"});
  // A text copied while monitoring was off, without a reported change (the
  // report came while it was off): read when monitoring is switched on.
  window_.monitoring = false;
  watcher_.Tick();
  clipboard_.text = "pear";
  window_.monitoring = true;
  watcher_.Tick();
  EXPECT_EQ(window_.searches, (Strings{"apple", "pear"}));
}

TEST_F(ClipboardWatcherTest, Tick_WithoutReportedChange_ReadsTheClipboardOnlyOnce) {
  Copy("apple");
  for (int i = 0; i < 10; ++i) watcher_.Tick();
  EXPECT_EQ(clipboard_.textReads, 1);
  EXPECT_EQ(watcher_.TextReads(), 1u);
  // A long text is examined at every tick, from the text read once.
  Copy(std::string(40, 'x'));
  for (int i = 0; i < 10; ++i) watcher_.Tick();
  EXPECT_EQ(clipboard_.textReads, 2);
  EXPECT_EQ(clipboard_.hasTextAsks, 1);
  Copy("pear");
  watcher_.Tick();
  EXPECT_EQ(clipboard_.textReads, 3);
  EXPECT_EQ(window_.searches, (Strings{"apple", "pear"}));
}

TEST_F(ClipboardWatcherTest, Tick_TypedWordIsKeptUntilTheClipboardChanges) {
  Copy("apple");
  watcher_.Tick();
  window_.wordEdit = "rumah";
  for (int i = 0; i < 3; ++i) watcher_.Tick();
  EXPECT_EQ(window_.wordEdit, "rumah");
  Copy("pear");
  watcher_.Tick();
  EXPECT_EQ(window_.wordEdit, "pear");
}

TEST_F(ClipboardWatcherTest, Tick_TextOfDigitsOnly_IsLookedUpAsTheEmptyWord) {
  // What the clean-up leaves is looked up as it is, even when nothing is left.
  Copy("123");
  watcher_.Tick();
  EXPECT_EQ(window_.wordEdit, "");
  EXPECT_EQ(window_.searches, Strings{""});
  EXPECT_EQ(watcher_.LastClipboardText(), "123");
}

// What a watcher did to its window, for comparing two watchers.
struct Outcome {
  std::string wordEdit;
  std::vector<std::string> searches;
  std::vector<std::string> fallbacks;
  std::string last;
  bool operator==(const Outcome&) const = default;
};

// One copy of the table below: the text, and whether the clipboard holds
// plain text.
struct CopyCase {
  std::string text;
  bool isText = true;
};

TEST(ClipboardWatcherInstantTest, InstantCheckAndTimerTick_GiveIdenticalOutcomes) {
  // A sequence that runs through every step of the rules: new text, the
  // same text again in other spellings, punctuation, digits, long texts,
  // texts over the read cap, pictures, unreadable clipboards.
  const std::vector<CopyCase> copies = {{"  Apple\r\n"},
                                        {"Apple"},
                                        {"apple "},
                                        {"apple."},
                                        {"apple,"},
                                        {"Walked"},
                                        {"123"},
                                        {"apple 2"},
                                        {std::string(40, 'a')},
                                        {std::string(32, 'b') + "12345678"},
                                        {std::string(33, 'c')},
                                        {"", false},
                                        {"apple", false},
                                        {"apple"},
                                        {""},
                                        {"   \t\r\n"},
                                        {std::string(kClipboardReadCap + 1, 'x')},
                                        {std::string(kClipboardReadCap, '1') + "pear"},
                                        {"Rumah"},
                                        {"rumah"},
                                        {"ice cream"}};
  for (const bool autoRemAlpha : {true, false}) {
    FakeClipboard tickClipboard, instantClipboard;
    FakeWindow tickWindow, instantWindow;
    tickWindow.autoRemAlpha = instantWindow.autoRemAlpha = autoRemAlpha;
    ClipboardWatcher byTick(tickClipboard, tickWindow);
    ClipboardWatcher instant(instantClipboard, instantWindow);
    for (const CopyCase& c : copies) {
      for (FakeClipboard* clipboard : {&tickClipboard, &instantClipboard}) {
        clipboard->text = c.text;
        clipboard->hasText = c.isText;
      }
      byTick.ClipboardChanged();
      byTick.Tick();
      const int asked = instantWindow.checksAsked;
      instant.ClipboardChanged();
      ASSERT_EQ(instantWindow.checksAsked, asked + 1);
      instant.CheckNow();
      const Outcome a{tickWindow.wordEdit, tickWindow.searches, tickWindow.fallbacks,
                      byTick.LastClipboardText()};
      const Outcome b{instantWindow.wordEdit, instantWindow.searches, instantWindow.fallbacks,
                      instant.LastClipboardText()};
      ASSERT_EQ(a, b) << "after copying '" << c.text.substr(0, 40) << "', AutoRemAlpha " << autoRemAlpha;
      // The ticks that follow an instant check change nothing more.
      instant.Tick();
      ASSERT_EQ(instantWindow.searches, b.searches);
    }
    EXPECT_EQ(tickWindow.searches.size(), autoRemAlpha ? 10u : 9u);
  }
}

TEST_F(ClipboardWatcherTest, ChangeReports_ABurstAsksForOneCheck_WhichReadsOnceAndLooksUpTheLastText) {
  for (const char* text : {"a", "ap", "app", "pear"}) Copy(text);
  EXPECT_EQ(window_.checksAsked, 1);
  watcher_.CheckNow();
  EXPECT_EQ(clipboard_.textReads, 1);
  EXPECT_EQ(window_.searches, Strings{"pear"});
  // The next report asks again.
  Copy("apple");
  EXPECT_EQ(window_.checksAsked, 2);
  watcher_.CheckNow();
  EXPECT_EQ(window_.searches, (Strings{"pear", "apple"}));
}

TEST_F(ClipboardWatcherTest, ReaderWithoutChangeReports_IsReadAtEveryTick) {
  clipboard_.reportsChanges = false;
  clipboard_.text = "apple";
  watcher_.Tick();
  clipboard_.text = "pear";  // copied without a report
  watcher_.Tick();
  watcher_.Tick();
  EXPECT_EQ(clipboard_.textReads, 3);
  EXPECT_EQ(window_.searches, (Strings{"apple", "pear"}));
}

TEST_F(ClipboardWatcherTest, TextOverTheReadCap_IsNeverLookedUpNorKept_TheNextCopyIs) {
  Copy("apple");
  watcher_.Tick();
  // A reader that stopped at the cap.
  Copy(std::string(100, 'q'));
  clipboard_.tooLong = true;
  for (int i = 0; i < 3; ++i) watcher_.Tick();
  EXPECT_EQ(clipboard_.hasTextAsks, 1);
  EXPECT_EQ(watcher_.LastClipboardText(), "apple");
  // A reader without a cap: the watcher drops what is over it, even a text
  // that would clean down to a word.
  clipboard_.tooLong = false;
  Copy(std::string(kClipboardReadCap, ' ') + "pear");
  watcher_.Tick();
  EXPECT_EQ(window_.searches, Strings{"apple"});
  Copy("Walked");
  watcher_.Tick();
  EXPECT_EQ(window_.searches, (Strings{"apple", "walked"}));
}

// A watcher with a selection, driven by a clock of its own: the test plays
// the host's timer.
class SelectionWatcherTest : public ::testing::Test {
 protected:
  using Clock = ClipboardWatcher::Clock;
  using Strings = std::vector<std::string>;
  using ms = std::chrono::milliseconds;

  // The user selects `text` at `at` ms.
  void Select(std::string text, int at) {
    RunTimerUntil(at);
    selection_.text = std::move(text);
    watcher_.SelectionChanged(Time(at));
    ArmTimer(at);
  }
  // Fires the host's selection timer whenever it is due, up to `until` ms.
  void RunTimerUntil(int until) {
    while (timerDue_ && *timerDue_ <= until) {
      const int now = *timerDue_;
      timerDue_.reset();
      fired_.push_back(now);
      watcher_.SelectionTimerFired(Time(now));
      ArmTimer(now);
    }
  }
  // Starts the host's timer when the watcher asked for it.
  void ArmTimer(int now) {
    if (window_.selectionDelays.size() > delaysSeen_) {
      ASSERT_FALSE(timerDue_) << "asked for a second timer while one runs";
      timerDue_ = now + static_cast<int>(window_.selectionDelays.back().count());
      delaysSeen_ = window_.selectionDelays.size();
    }
  }
  // The user copies `text`; the platform reports it and the host checks.
  void Copy(std::string text) {
    clipboard_.text = std::move(text);
    watcher_.ClipboardChanged();
    watcher_.CheckNow();
  }
  static Clock::time_point Time(int ms_) { return Clock::time_point(ms(1000000 + ms_)); }

  FakeClipboard clipboard_;
  FakeClipboard selection_;
  FakeWindow window_;
  ClipboardWatcher watcher_{clipboard_, window_, &selection_};
  std::optional<int> timerDue_;
  std::size_t delaysSeen_ = 0;
  std::vector<int> fired_;
};

TEST_F(SelectionWatcherTest, ABurstOfChanges_GivesOneLookupOfTheLastText_OnceItHasBeenStable) {
  const char* drag[] = {"w", "wa", "wal", "walk", "walke", "Walked"};
  for (int i = 0; i < 6; ++i) Select(drag[i], i * 40);  // the last change at 200 ms
  RunTimerUntil(449);
  EXPECT_TRUE(window_.searches.empty());
  RunTimerUntil(450);
  EXPECT_EQ(window_.searches, Strings{"walked"});
  EXPECT_EQ(window_.fallbacks, Strings{"walked"});
  EXPECT_EQ(watcher_.SelectionReads(), 1u);
  EXPECT_EQ(fired_.back(), 450);
  RunTimerUntil(5000);
  EXPECT_EQ(window_.searches.size(), 1u);
  EXPECT_FALSE(timerDue_);
}

TEST_F(SelectionWatcherTest, SameRulesAsCopies_NewTextOnly_LengthLimit_CleanUp_PlainText) {
  Select("Apple.", 0);
  RunTimerUntil(1000);
  EXPECT_EQ(window_.wordEdit, "apple");
  Select(" apple. ", 1000);  // the same text after lower-casing and trimming
  Select(std::string(40, 'z'), 2000);
  selection_.hasText = false;  // text that is not plain text now
  Select("pear", 3000);
  RunTimerUntil(3999);
  selection_.hasText = true;
  Select(std::string(kClipboardReadCap + 1, 'p'), 4000);
  Select("pear", 5000);
  RunTimerUntil(5999);
  selection_.tooLong = true;  // a reader that stopped at the cap
  Select("plum", 6000);
  RunTimerUntil(10000);
  EXPECT_EQ(window_.searches, (Strings{"apple", "pear"}));
  EXPECT_EQ(watcher_.LastClipboardText(), "pear");
  // A copy of the text last selected is no new text either.
  Copy("Pear");
  EXPECT_EQ(window_.searches.size(), 2u);
}

TEST_F(SelectionWatcherTest, LookedUpSelection_KeepsTheUnchangedClipboardFromComingBack) {
  Copy("apple");
  Select("pear", 0);
  RunTimerUntil(1000);
  for (int i = 0; i < 3; ++i) watcher_.Tick();
  EXPECT_EQ(window_.searches, (Strings{"apple", "pear"}));
  // Copying the first word again is a change the user made: looked up.
  watcher_.ClipboardChanged();
  watcher_.CheckNow();
  EXPECT_EQ(window_.searches, (Strings{"apple", "pear", "apple"}));
}

TEST_F(SelectionWatcherTest, MonitoringOff_OptionOff_OrOwnSelection_LookNothingUp) {
  window_.monitoring = false;
  Select("apple", 0);
  clipboard_.text = "pear";
  watcher_.ClipboardChanged();
  watcher_.Tick();
  RunTimerUntil(1000);
  EXPECT_EQ(window_.checksAsked, 0);
  EXPECT_TRUE(window_.selectionDelays.empty());
  // Switched off while a selection settles.
  window_.monitoring = true;
  Select("plum", 1000);
  window_.monitoring = false;
  RunTimerUntil(2000);
  window_.monitoring = true;
  window_.useSelection = false;
  Select("fig", 2000);
  RunTimerUntil(3000);
  window_.useSelection = true;
  window_.selectionIsOwn = true;
  Select("kiwi", 3000);
  RunTimerUntil(4000);
  EXPECT_TRUE(window_.searches.empty());
  EXPECT_EQ(watcher_.SelectionReads(), 0u);
  EXPECT_EQ(clipboard_.textReads, 0);
}

// Where the buttons and keys can be seen, a selection made while one is held
// waits for its release, whatever the time; one made with nothing held is
// looked up at once.
TEST_F(SelectionWatcherTest, GesturesVisible_LookUpAtTheRelease_NeverHalfMade) {
  watcher_.SetGesturesVisible(true);
  watcher_.GestureHeld(true);
  const char* drag[] = {"w", "wa", "wal", "walk", "walke", "Walked"};
  for (int i = 0; i < 6; ++i) Select(drag[i], i * 400);  // a slow drag
  RunTimerUntil(10000);
  EXPECT_TRUE(window_.searches.empty());
  watcher_.GestureHeld(false);
  ArmTimer(10000);
  RunTimerUntil(10000);
  EXPECT_EQ(window_.searches, Strings{"walked"});
  EXPECT_EQ(watcher_.SelectionReads(), 1u);
  // A change with nothing held (an owner that sets the selection on the
  // release, or a program) is looked up at once.
  Select("apple", 11000);
  RunTimerUntil(11000);
  EXPECT_EQ(window_.searches, (Strings{"walked", "apple"}));
  // A release with no change since looks nothing up.
  watcher_.GestureHeld(true);
  watcher_.GestureHeld(false);
  ArmTimer(12000);
  RunTimerUntil(20000);
  EXPECT_EQ(window_.searches.size(), 2u);
  // Not seen any more: back to waiting for the selection to settle.
  watcher_.SetGesturesVisible(false);
  Select("pear", 20000);
  RunTimerUntil(20249);
  EXPECT_EQ(window_.searches.size(), 2u);
  RunTimerUntil(20250);
  EXPECT_EQ(window_.searches.back(), "pear");
}

// The shortcut: the selection, else the clipboard, cleaned like a copy, with
// monitoring off, the text last looked up looked up again, and readers
// still fetching waited for.
TEST_F(SelectionWatcherTest, HotKey_SelectionElseClipboard_WaitsForReaders) {
  window_.monitoring = false;
  clipboard_.text = "Apple";
  selection_.text = " (Walked) ";
  watcher_.HotKeyPressed();
  EXPECT_EQ(window_.searches, Strings{"walked"});
  EXPECT_EQ(window_.shownAfter, std::vector<std::size_t>{1});
  watcher_.HotKeyPressed();  // the same text again
  EXPECT_EQ(window_.searches, (Strings{"walked", "walked"}));

  // An empty selection, or one too long to read: the clipboard.
  for (const bool tooLong : {false, true}) {
    selection_.text = tooLong ? "pear" : " ";
    selection_.tooLong = tooLong;
    watcher_.HotKeyPressed();
    EXPECT_EQ(window_.searches.back(), "apple");
  }
  selection_.tooLong = false;

  // Both still being fetched: nothing until each has answered.
  selection_.pending = true;
  clipboard_.pending = true;
  const std::size_t before = window_.searches.size();
  watcher_.HotKeyPressed();
  EXPECT_TRUE(watcher_.HotKeyWaiting());
  selection_.pending = false;
  selection_.text = "";
  watcher_.SelectionChanged(Time(0));
  EXPECT_TRUE(watcher_.HotKeyWaiting());
  clipboard_.pending = false;
  clipboard_.text = "Pear!";
  watcher_.ClipboardChanged();
  EXPECT_FALSE(watcher_.HotKeyWaiting());
  EXPECT_EQ(window_.searches.size(), before + 1);
  EXPECT_EQ(window_.searches.back(), "pear");

  // Nothing to look up at all still shows the window.
  clipboard_.text = std::string(40, 'z');
  watcher_.HotKeyPressed();
  EXPECT_EQ(window_.searches.size(), before + 1);
  EXPECT_EQ(window_.shownAfter.size(), 6u);
  EXPECT_EQ(window_.shownAfter.back(), before + 1);
}

}  // namespace
}  // namespace lexra
