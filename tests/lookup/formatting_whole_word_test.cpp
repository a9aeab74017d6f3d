#include "lookup/formatting_whole_word.h"

#include <gtest/gtest.h>

#include <string>

#include "lookup/memory_rich_text_view.h"
#include "lookup/view_conformance.h"

namespace lexra {
namespace {

TEST(FindFormattingWholeWord, TableOfCases_FindsWholeWordsOnly) {
  for (const test::WholeWordCase& c : test::WholeWordCases()) {
    SCOPED_TRACE(std::string(c.why));
    EXPECT_EQ(FindFormattingWholeWord(c.text, c.what, c.from), c.expected)
        << "text '" << c.text << "' what '" << c.what << "' from " << c.from;
  }
}

TEST(FindFormattingWholeWord, ViewOfALargerBuffer_DoesNotReadPastItsEnd) {
  // The byte after the view is a letter: the match at the view's end must
  // still count as whole.
  const std::string buffer = "x kbz";
  EXPECT_EQ(FindFormattingWholeWord(std::string_view(buffer).substr(0, 4), "kb", 0), 2);
}

TEST(MemoryRichTextView, KeepsTheViewContract) {
  MemoryRichTextView view;
  test::ExpectViewConforms(view);
}

}  // namespace
}  // namespace lexra
