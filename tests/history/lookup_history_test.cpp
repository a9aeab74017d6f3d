// The history's rules as a table: each case is a run of steps on a fresh
// history and the entries, cursor and answers it must end with.
#include "history/lookup_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/study_list.h"

namespace lexra {
namespace {

using D = LookupDirection;

// One step: "+word" records a found lookup (auto), "+word/en" in en-id,
// "-" a miss, "<" Back, ">" Forward, "gN" GoTo(N), "c" Clear.
struct Case {
  const char* name;
  std::vector<std::string> steps;
  std::vector<std::string> entries;  // texts, oldest first
  // The index Cursor() must report once the steps have run; the cases with an empty history expect
  // 0.
  std::size_t cursor;
  // RunSteps starts its answer at "-", so "-" here means no <, > or g step ran.
  std::string lastAnswer;  // what the last < > or g gave; "none" for nothing
};

// Applies the steps in order to h and returns the text the last Back, Forward or GoTo gave, or
// "none" when it gave nothing; Record, Left and Clear keep the answer as it was. Each recorded
// lookup takes the next time, from 101 up.
std::string RunSteps(LookupHistory& h, const std::vector<std::string>& steps) {
  std::string answer = "-";
  std::int64_t time = 100;
  for (const std::string& s : steps) {
    std::optional<HistoryEntry> e;
    bool moved = true;
    // A step "+text/suffix" records the text before the slash, as EnId for "en" and IdEn for any
    // other suffix; without a slash the whole rest is recorded as Automatic, so "+" alone records
    // an empty text.
    if (s[0] == '+') {
      const std::size_t slash = s.find('/');
      const D d = slash == std::string::npos ? D::Automatic : s.substr(slash + 1) == "en" ? D::EnId : D::IdEn;
      // The length slash - 1 skips the leading '+': for "+ab/en" the slash is at 3, which gives
      // "ab".
      h.Record(s.substr(1, slash == std::string::npos ? std::string::npos : slash - 1), d, ++time);
      moved = false;
    } else if (s == "-") {
      h.Left();
      moved = false;
    } else if (s == "<") {
      e = h.Back();
    } else if (s == ">") {
      e = h.Forward();
    } else if (s[0] == 'g') {
      e = h.GoTo(std::stoul(s.substr(1)));
    } else if (s == "c") {
      h.Clear();
      moved = false;
    }
    if (moved) answer = e ? e->text : "none";
  }
  return answer;
}

// The "twice in a row" case shows a repeat is judged ignoring case and outer spaces, with the
// first spelling kept; only the entry just before counts, since the "later" case lets "a" in
// again.
TEST(LookupHistoryTest, Rules) {
  const std::vector<Case> cases = {
      {"found lookups enter in order", {"+a", "+b", "+c"}, {"a", "b", "c"}, 2, "-"},
      {"a miss stays out", {"+a", "-", "+b"}, {"a", "b"}, 1, "-"},
      {"the same word twice in a row once", {"+a", "+a", "+A", "+ a "}, {"a"}, 0, "-"},
      {"the same word in another direction enters", {"+a", "+a/en"}, {"a", "a"}, 1, "-"},
      {"the same word later enters again", {"+a", "+b", "+a"}, {"a", "b", "a"}, 2, "-"},
      {"a blank text never enters", {"+ ", "+"}, {}, 0, "-"},
      {"back gives the word before", {"+a", "+b", "+c", "<"}, {"a", "b", "c"}, 1, "b"},
      {"back twice, forward once", {"+a", "+b", "+c", "<", "<", ">"}, {"a", "b", "c"}, 1, "b"},
      {"back at the oldest gives nothing", {"+a", "+b", "<", "<"}, {"a", "b"}, 0, "none"},
      {"forward at the newest gives nothing", {"+a", "+b", ">"}, {"a", "b"}, 1, "none"},
      {"stepping adds nothing", {"+a", "+b", "<", ">", "<"}, {"a", "b"}, 0, "a"},
      {"back after a miss gives the word before the miss", {"+a", "+b", "-", "<"}, {"a", "b"}, 1, "b"},
      {"after a miss forward goes past the cursor", {"+a", "+b", "<", "-", ">"}, {"a", "b"}, 1, "b"},
      {"a lookup after stepping back is added at the end", {"+a", "+b", "<", "+c"}, {"a", "b", "c"}, 2, "a"},
      {"a lookup of the entry stepped to is added again", {"+a", "+b", "<", "+a"}, {"a", "b", "a"}, 2, "a"},
      {"go to an entry", {"+a", "+b", "+c", "g0", ">"}, {"a", "b", "c"}, 1, "b"},
      {"go to out of range gives nothing", {"+a", "g5"}, {"a"}, 0, "none"},
      {"clear empties and back gives nothing", {"+a", "+b", "c", "<"}, {}, 0, "none"},
      {"empty history: back and forward give nothing", {"<", ">", "-", "<"}, {}, 0, "none"},
  };
  // Each case gets a fresh history, so no entry or cursor carries over from one case into the
  // next.
  for (const Case& c : cases) {
    LookupHistory h;
    const std::string answer = RunSteps(h, c.steps);
    std::vector<std::string> texts;
    for (const HistoryEntry& e : h.Entries()) texts.push_back(e.text);
    EXPECT_EQ(texts, c.entries) << c.name;
    EXPECT_EQ(h.Cursor(), c.cursor) << c.name;
    EXPECT_EQ(answer, c.lastAnswer) << c.name;
  }
}

TEST(LookupHistoryTest, KeepsTheNewestThousand_AndLoadedHistoryStartsAwayFromItsNewest) {
  LookupHistory h;
  for (int i = 0; i < 1005; ++i) h.Record("w" + std::to_string(i), D::Automatic, i);
  ASSERT_EQ(h.Size(), kHistoryLimit);
  // w5 at the front means the 5 oldest of the 1005 were dropped, which holds when kHistoryLimit is
  // 1000.
  EXPECT_EQ(h.Entries().front().text, "w5");
  EXPECT_EQ(h.Entries().back().text, "w1004");
  EXPECT_EQ(h.Cursor(), kHistoryLimit - 1);

  // A file of more than the cap keeps its newest; Back then shows its newest
  // entry itself: the window showed nothing of it yet.
  std::vector<HistoryEntry> file;
  for (int i = 0; i < 1200; ++i) file.push_back({"f" + std::to_string(i), D::IdEn, i});
  LookupHistory loaded(file);
  ASSERT_EQ(loaded.Size(), kHistoryLimit);
  EXPECT_EQ(loaded.Entries().front().text, "f200");
  // A recorded history's Back gives the entry before the newest, but a loaded one's first Back
  // gives f1199 itself, and the next Back gives f1198.
  EXPECT_EQ(loaded.Back()->text, "f1199");
  EXPECT_EQ(loaded.Back()->text, "f1198");
  EXPECT_EQ(loaded.Back()->direction, D::IdEn);
}

TEST(LookupHistoryTest, RecentWords_NewestFirstEachTextOnce) {
  LookupHistory h;
  for (const char* w : {"a", "b", "A", "c", "b", "d"}) h.Record(w, D::Automatic, 1);
  std::vector<std::string> recent;
  // Recent returns indices into Entries, newest first. The entries are a, b, A, c, b, d: the older
  // b drops out, and so does a, because the newer A already stands for it when case is ignored.
  // The argument caps the count at 3.
  for (const std::size_t i : h.Recent(3)) recent.push_back(h.Entries()[i].text);
  EXPECT_EQ(recent, (std::vector<std::string>{"d", "b", "c"}));
  recent.clear();
  for (const std::size_t i : h.Recent()) recent.push_back(h.Entries()[i].text);
  EXPECT_EQ(recent, (std::vector<std::string>{"d", "b", "c", "A"}));
}

TEST(StudyListTest, AddAgainRemoves_SameWordOtherLanguageIsAnother) {
  StudyList list;
  // Toggle returns true when it adds the word, and false when it takes a matching word off or
  // refuses a blank headword.
  EXPECT_TRUE(list.Toggle({"water", FoundLanguage::English, "air", 1}));
  EXPECT_TRUE(list.Toggle({"air", FoundLanguage::Indonesian, "water", 2}));
  EXPECT_TRUE(list.Toggle({"air", FoundLanguage::English, "udara", 3}));
  EXPECT_FALSE(list.Toggle({" ", FoundLanguage::English, "x", 4}));
  ASSERT_EQ(list.Size(), 3u);
  // Matching ignores the headword's case but not the language: "Water" in English removes "water",
  // while "air" in two languages stayed two words.
  EXPECT_FALSE(list.Toggle({"Water", FoundLanguage::English, "air", 5}));  // removed
  ASSERT_EQ(list.Size(), 2u);
  EXPECT_EQ(list.Words()[0].headword, "air");
  // After water is removed the words are air (Indonesian) then air (English), so Find gives 1;
  // Remove(5) is out of range and fails.
  EXPECT_EQ(list.Find("air", FoundLanguage::English), 1u);
  EXPECT_TRUE(list.Remove(0));
  EXPECT_FALSE(list.Remove(5));
  EXPECT_EQ(list.Words().front().translation, "udara");
}

}  // namespace
}  // namespace lexra
