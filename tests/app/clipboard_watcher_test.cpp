#include "app/clipboard_watcher.h"

#include <gtest/gtest.h>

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
  std::string text;
  bool hasText = true;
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

  bool monitoring = true;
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

}  // namespace
}  // namespace lexra
