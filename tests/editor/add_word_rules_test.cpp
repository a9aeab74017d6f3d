/*
 * Checks the plain text rules behind the add-word editor. It covers which user word file the
 * phrase flag and the direction choose, and the format line shown for each kind. It also covers
 * lowering A to Z only, the line-break conversion between file bytes and editor text in both
 * directions, and the wording of the incomplete-line and save-failure messages.
 */
#include "editor/add_word_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace lexra {
namespace {

using namespace std::string_literals;

// The phrase flag is tested first; only when it is false does the direction flag choose English
// (true) or Indonesian (false).
TEST(AddWordRulesTest, ChosenKind_PhraseWinsOverDirection) {
  EXPECT_EQ(ChosenKind(true, true), UserWordKind::Phrase);
  EXPECT_EQ(ChosenKind(true, false), UserWordKind::Phrase);
  EXPECT_EQ(ChosenKind(false, true), UserWordKind::English);
  EXPECT_EQ(ChosenKind(false, false), UserWordKind::Indonesian);
}

TEST(AddWordRulesTest, FormatLineOf_EnglishFileIsTheOnlyEnglishFirst) {
  EXPECT_STREQ(FormatLineOf(UserWordKind::English), "english_word = indonesian_word");
  EXPECT_STREQ(FormatLineOf(UserWordKind::Indonesian), "indonesian_word = english_word");
  EXPECT_STREQ(FormatLineOf(UserWordKind::Phrase), "indonesian_word = english_word");
}

TEST(AddWordRulesTest, LowerEditorLetters_ChangesAToZOnly) {
  // '@' and '[' border A-Z; 0xC9 (E acute) and 0x8A (S caron) are letters
  // of the code page that the rule leaves alone.
  EXPECT_EQ(LowerEditorLetters("@AZ[az`{ Apple=APEL \xC9\x8A"), "@az[az`{ apple=apel \xC9\x8A");
  // Every byte value from 0 to 255 is checked, so only 65..90 may change, each by +32 ('A' 65
  // becomes 'a' 97); any other code page letter must come back as it went in.
  for (int c = 0; c < 256; ++c) {
    const char32_t lowered = LowerEditorLetter(static_cast<char32_t>(c));
    EXPECT_EQ(lowered, (c >= 'A' && c <= 'Z') ? static_cast<char32_t>(c + 32) : static_cast<char32_t>(c))
        << c;
  }
}

TEST(AddWordRulesTest, EditorTextOfFile_EachLineBreakBecomesOne) {
  struct Case {
    std::string file;
    std::string editor;
  };
  // Each CR LF, lone CR and lone LF counts as exactly one break. So "a=1\r\r\n" is a CR and then a
  // CR LF, two breaks, giving "a=1\n\n".
  const Case cases[] = {
      {"", ""},
      {"a=1", "a=1"},
      {"a=1\r\nb=2\r\n", "a=1\nb=2\n"},
      {"a=1\r\n\r\nb=2", "a=1\n\nb=2"},
      {"a=1\rb=2", "a=1\nb=2"},  // lone CR
      {"a=1\nb=2", "a=1\nb=2"},  // lone LF: the editor cannot hold it inside a line
      {"a=1\r\r\n", "a=1\n\n"},  // CR, then CR LF
      {"a=1\n\r\n", "a=1\n\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(EditorTextOfFile(c.file), c.editor) << c.file;
}

TEST(AddWordRulesTest, FileTextOfEditor_WritesCrLf) {
  EXPECT_EQ(FileTextOfEditor(""), "");
  EXPECT_EQ(FileTextOfEditor("a=1"), "a=1");
  EXPECT_EQ(FileTextOfEditor("a=1\n\nb=2\n"), "a=1\r\n\r\nb=2\r\n");
  // What the editor writes reads back as the same lines.
  const std::string file = "b=2\r\n\r\na=1\r\n";
  EXPECT_EQ(FileTextOfEditor(EditorTextOfFile(file)), file);
}

TEST(AddWordRulesTest, Messages_NameLineAndReason) {
  EXPECT_EQ(IncompleteLineMessage(12),
            "Incomplete data at lines 12\nThe format for every line is : the_word=the_translation_of_word");
  const std::string failed =
      SaveFailedMessage("/home/u/Lexra_en.dat", std::make_error_code(std::errc::permission_denied));
  // The message must quote the path and give the error code's text followed by a period; the
  // second check only looks for the note that the text was kept.
  EXPECT_NE(failed.find("\"/home/u/Lexra_en.dat\" could not be written: Permission denied."),
            std::string::npos)
      << failed;
  EXPECT_NE(failed.find("still in the editor"), std::string::npos);
}

}  // namespace
}  // namespace lexra
