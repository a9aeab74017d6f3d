// Checks every RichTextView implementation must pass: the text goes in and
// out unchanged, one byte per character, and Find keeps the program's one
// whole-word rule (lookup/formatting_whole_word.h). Run it against each view:
//   MyView view;
//   lexra::test::ExpectViewConforms(view);
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/rich_text_view.h"

namespace lexra::test {

// One Find call to check: the view gets `text`, Find looks for `what` starting at byte offset
// `from`, and `expected` is the offset of the match or -1 when no whole-word match exists. `why`
// labels the case in failure output.
struct WholeWordCase {
  std::string_view text;
  std::string_view what;
  std::size_t from;
  long expected;
  std::string_view why;
};

// Windows-1252 text: \xE9 is e-acute and \xC9 E-acute (letters), \xA0 the
// no-break space (not a letter).
inline const std::vector<WholeWordCase>& WholeWordCases() {
  // This is a function-local static, so it is built on the first call and stays alive for the rest
  // of the program; callers hold a reference to it. For example, in the case {"kb\xA0kb", "kb", 1,
  // 3} the match at 0 lies before `from`, so the answer is the match at 3, after the no-break
  // space.
  static const std::vector<WholeWordCase> cases = {
      {"kb", "kb", 0, 0, "the whole text"},
      {"kkt", "kk", 0, -1, "never inside a longer word"},
      {"kkt kk", "kk", 0, 4, "skips the match inside a word"},
      {"ksamb ksam", "ksam", 0, 6, "a prefix label is not found at the start of the longer one"},
      {"catalog cat", "cat", 0, 8, "not at the start of a word"},
      {"bobcat", "cat", 0, -1, "not at the end of a word"},
      {"a-kseru", "-kseru", 0, 1, "a match that starts with a non-word character"},
      {"(Sl)", "Sl", 0, 1, "punctuation is a boundary"},
      {"x.y", ".", 0, 1, "a match of non-word characters only"},
      {"ab.c", "ab.", 0, 0, "a match that ends with a non-word character"},
      {"buku j. -ries", "j. -ries", 0, 5, "a note with spaces inside"},
      {"xj. -ries", "j. -ries", 0, -1, "a note glued to a word before it"},
      {"KB Kb kb", "kb", 0, 6, "case-sensitive"},
      {"KB", "kb", 0, -1, "case-sensitive, no match"},
      {"kb2 2kb kb", "kb", 0, 8, "digits are word characters"},
      {"kb\xE9 \xC9kb kb", "kb", 0, 8, "accented letters are word characters"},
      {"caf\xE9 kb", "kb", 0, 5, "one character per byte after an accented letter"},
      {"kb\xA0kb", "kb", 1, 3, "the no-break space is a boundary"},
      {"_kb_", "kb", 0, 1, "the underscore is not a word character"},
      {"don't", "don", 0, 0, "the apostrophe is a boundary"},
      {"kb kb", "kb", 1, 3, "starts at `from`"},
      {"kb kb", "kb", 3, 3, "a match exactly at `from`"},
      {"x kb", "kb", 3, -1, "a match before `from` is not found"},
      {"kb", "kb", 2, -1, "`from` at the end"},
      {"kb", "kb", 7, -1, "`from` past the end"},
      {"aaa aa", "aa", 0, 4, "overlapping candidates inside a word"},
      {"running run", "run", 0, 8, "the first whole match, not the first match"},
      {"abc", "", 0, -1, "an empty text to find never matches"},
      {"", "x", 0, -1, "an empty view"},
      {"ab", "abc", 0, -1, "longer than the text"},
  };
  return cases;
}

// SetText replaces the whole text before every Find, so the cases do not depend on each other or
// on their order. SCOPED_TRACE adds the case's `why` to any failure reported inside the loop.
inline void ExpectViewFindsWholeWords(RichTextView& view) {
  for (const WholeWordCase& c : WholeWordCases()) {
    SCOPED_TRACE(std::string(c.why));
    view.SetText(c.text);
    EXPECT_EQ(view.Find(c.what, c.from), c.expected)
        << "text '" << c.text << "' what '" << c.what << "' from " << c.from;
  }
}

// The text is split into two literals after "\xC9" because a hex escape runs on through every hex
// digit, and "\xC9c" would be read as one escape. Setting a shorter text after a longer one shows
// that no tail of the old text is left behind.
inline void ExpectViewKeepsText(RichTextView& view) {
  const std::string text =
      "\xC9"
      "cole kb \xE9t\xE9 \x80 \xFF end";
  view.SetText(text);
  EXPECT_EQ(view.Text(), text);
  view.SetText("short");
  EXPECT_EQ(view.Text(), "short");
  view.Clear();
  EXPECT_EQ(view.Text(), "");
}

// The text checks run first. The find cases then leave the view holding the last case's text.
inline void ExpectViewConforms(RichTextView& view) {
  ExpectViewKeepsText(view);
  ExpectViewFindsWholeWords(view);
}

}  // namespace lexra::test
