/*
 * Tests the user word lists: name=value text read through UserWordList, checked by
 * CheckUserWordText, sorted by SortUserWordText, and loaded from or saved to one file per word
 * kind. The line rules match the packed data: CR or CR LF ends a line, a lone LF is ordinary text,
 * and a zero byte ends the text. Name lookups fold only A-Z, return the value of the first
 * matching line, and give an empty value when nothing matches. The file tests run in a scratch
 * directory and check that reading creates no file and that saving leaves no stray file behind.
 */
#include "data/user_words.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "data/charset.h"
#include "support/scratch_dir.h"

namespace lexra {
namespace {

namespace fs = std::filesystem;
using lexra::testing::ReadFile;
using lexra::testing::WriteFile;
using namespace std::string_literals;

struct NameCase {
  std::string text;
  std::size_t line;
  std::string name;
};

TEST(UserWordListTest, NameOfLine_TakesEverythingBeforeFirstEquals) {
  // The name is everything before the first '=', spaces included; a line with no '=' is its own
  // name, and an index past the last line gives an empty name.
  const std::vector<NameCase> cases = {
      {"apple=apel", 0, "apple"},
      {"a=b=c", 0, "a"},
      {"apple = apel", 0, "apple "},
      {"no equals here", 0, "no equals here"},
      {"=apel", 0, ""},
      {"one=satu\ntwo=dua", 0, "one"},
      {"a=1\r\nb=2", 1, "b"},
      {"a=1\r\n\r\nb=2", 1, ""},
      {"a=1", 5, ""},  // beyond the last line
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(UserWordList(c.text).NameOfLine(c.line), c.name) << c.text;
  }
}

struct CountCase {
  std::string text;
  std::size_t count;
};

TEST(UserWordListTest, Count_FollowsLineBreakRules) {
  const std::vector<CountCase> cases = {
      {"", 0},
      {"a=1", 1},
      {"a=1\r\n", 1},
      {"a=1\r\n\r\n", 2},
      {"a=1\r", 1},
      {"a=1\r\r", 2},
      {"a=1\n", 1},       // a lone LF is text
      {"a=1\n\rb", 2},    // LF before CR is text, CR breaks
      {"a=1\r\n\nb", 2},  // only one LF belongs to the break
      {"\r\n", 1},
      {"bank=tepi\r\nbank=bank uang\r\n", 2},
      {"a=1\0\r\nb=2"s, 1},  // NUL ends the text
      {"\0a=1"s, 0},
  };
  for (const CountCase& c : cases) {
    EXPECT_EQ(UserWordList(c.text).Count(), c.count) << "text of size " << c.text.size();
  }
}

struct ValueCase {
  std::string text;
  std::string name;
  std::string value;
};

TEST(UserWordListTest, ValueOfName_FirstMatchingLineFoldedAZ) {
  // Worked case: for "apple = apel" the name "apple" finds no match, because the byte after it is
  // a space, not '='.
  const std::vector<ValueCase> cases = {
      {"apple=apel", "apple", "apel"},
      {"a=b=c", "a", "b=c"},
      {"apple = apel", "apple ", " apel"},
      {"apple = apel", "apple", ""},
      {"bank=tepi\r\nbank=bank uang\r\n", "bank", "tepi"},
      {"ABC=x\r\nabc=y", "abc", "x"},
      {"abc=y", "ABC", "y"},
      {"one=satu\ntwo=dua", "one", "satu\ntwo=dua"},
      {"one=satu\ntwo=dua", "two", ""},
      {"\xC9t\xE9=summer", "\xE9t\xE9", ""},  // only A-Z fold, not accented letters
      {"apple", "apple", ""},                 // a line without "=" never answers
      {"apples=apel-apel\r\napple=apel", "apple", "apel"},
      {"apple=", "apple", ""},
      {"=x", "", ""},  // an empty name gives nothing
      {"a=1\0b=2"s, "b", ""},
  };
  for (const ValueCase& c : cases) {
    EXPECT_EQ(UserWordList(c.text).ValueOfName(c.name), c.value) << c.text << " / " << c.name;
  }
}

TEST(UserWordListTest, ValueOfNameAndValueOfLine_AgreeWithAScanFromTheTop) {
  // Random files over a small alphabet, so names recur in both cases and
  // lines with no "=", several "=", empty names and lone LFs all occur.
  std::mt19937 random(7);
  // '=' appears twice, which makes it more frequent than the other characters.
  const std::string alphabet = "aAbB==\n\r ";
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 200);
    for (int k = 0; k < length; ++k) text.push_back(alphabet[random() % alphabet.size()]);
    const UserWordList list(text);
    // The lines as the reader splits them, and the reference answer.
    std::vector<std::string> lines;
    // Mirrors the reader's split: a CR ends the line and absorbs one LF after it; text left
    // without a CR forms a last line, and a text ending in CR adds no empty line.
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t cr = text.find('\r', at);
      lines.push_back(text.substr(at, cr == std::string::npos ? std::string::npos : cr - at));
      if (cr == std::string::npos) break;
      at = cr + 1;
      if (at < text.size() && text[at] == '\n') ++at;
    }
    ASSERT_EQ(list.Count(), lines.size()) << text;
    // The first line whose opening bytes equal the name, folded A-Z, and are followed by '=' gives
    // the rest of that line.
    const auto reference = [&](std::string_view name) -> std::string_view {
      if (name.empty()) return {};
      for (const std::string& line : lines) {
        if (line.size() > name.size() && line[name.size()] == '=' &&
            EqualFoldedAZ(std::string_view(line).substr(0, name.size()), name)) {
          return std::string_view(line).substr(name.size() + 1);
        }
      }
      return {};
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string_view name = list.NameOfLine(i);
      EXPECT_EQ(list.ValueOfName(name), reference(name)) << text << " / line " << i;
      EXPECT_EQ(list.ValueOfLine(i), reference(name)) << text << " / line " << i;
      // Builds a name that holds '=' and starts with a capital, so lookups are checked with names
      // no line's name part can equal.
      const std::string upper = "A" + std::string(name) + "=a";
      EXPECT_EQ(list.ValueOfName(upper), reference(upper)) << text << " / " << upper;
    }
  }
}

TEST(UserWordListTest, CopiesAndMovesKeepShortTextsValid) {
  // A short text lives inside the string object; views must not follow the old object.
  UserWordList original("a=1\r\nb=2");
  UserWordList copy = original;
  UserWordList moved = std::move(original);
  // Reassigning the moved-from object must not change the copy or the moved-to list.
  original = UserWordList("zzzzzzzzzzzzzz=zzzzzzzzzzz\r\nyyy=y");
  EXPECT_EQ(copy.ValueOfName("b"), "2");
  EXPECT_EQ(moved.ValueOfName("b"), "2");
  EXPECT_EQ(moved.NameOfLine(0), "a");
}

struct CheckCase {
  std::string text;
  std::size_t result;
};

TEST(CheckUserWordTextTest, ReportsFirstNonBlankLineWithoutEquals) {
  // The result is the 1-based position of the first bad line among the non-blank lines, or 0 if
  // there is none; in "a=1\r\n\r\nfoo" the line foo is the second non-blank line, so the result is
  // 2.
  const std::vector<CheckCase> cases = {
      {"", 0},
      {"a=1\r\n\r\nfoo\r\nb=2", 2},
      {"a=1\r\n\r\nfoo=bar\r\nb=2", 0},  // the corrected text passes
      {"foo\r\nbar", 1},
      {" \t \r\n=x\r\ny=", 0},
      {"\x01\x1F\r\nfoo", 1},  // control characters make a line blank
      {"a=1\r\n \x7F", 2},     // DEL is not blank
      {"a=1\nfoo", 0},         // one line holding "="
      {"foo\nbar=1", 0},
      {"a=1\0foo"s, 0},
      {"=\r\n=\r\nx", 3},
  };
  for (const CheckCase& c : cases) {
    EXPECT_EQ(CheckUserWordText(c.text), c.result) << c.text;
  }
}

struct SortCase {
  std::string text;
  std::string sorted;
};

TEST(SortUserWordTextTest, SortsLinesByUnsignedBytes) {
  // Every output line ends in CR LF, and an empty line sorts first; the zero byte drops "c=3".
  const std::vector<SortCase> cases = {
      {"", ""},
      {"b=2\r\na=1", "a=1\r\nb=2\r\n"},
      {"b=2\r\n\r\nB=3", "\r\nB=3\r\nb=2\r\n"},
      {"ab\r\na\r\n a", " a\r\na\r\nab\r\n"},
      {"\xE9=1\r\nz=2", "z=2\r\n\xE9=1\r\n"},  // bytes above 127 come after ASCII
      {"a=1\r\na=1", "a=1\r\na=1\r\n"},        // duplicates stay
      {"b\na\r\na", "a\r\nb\na\r\n"},          // a lone LF stays inside its line
      {"b=2\r\na=1\0c=3"s, "a=1\r\nb=2\r\n"},
      {"\r\n", "\r\n"},
  };
  for (const SortCase& c : cases) {
    EXPECT_EQ(SortUserWordText(c.text), c.sorted) << c.text;
  }
}

TEST(UserWordFileNameTest, NamesTheThreeFiles) {
  EXPECT_STREQ(UserWordFileName(UserWordKind::English), "Lexra_en.dat");
  EXPECT_STREQ(UserWordFileName(UserWordKind::Indonesian), "Lexra_id.dat");
  EXPECT_STREQ(UserWordFileName(UserWordKind::Phrase), "Lexra_phrase.dat");
}

// Each test gets its own scratch directory in dir_.
class UserWordFileTest : public lexra::testing::ScratchDirTest {};

TEST_F(UserWordFileTest, Load_ReadsOnlyTheFileOfItsKind) {
  WriteFile(dir_ / "Lexra_en.dat", "apple=apel\r\n");
  EXPECT_EQ(LoadUserWordList(UserWordKind::English, dir_).ValueOfName("apple"), "apel");
  EXPECT_EQ(LoadUserWordList(UserWordKind::Indonesian, dir_).Count(), 0u);
  EXPECT_EQ(LoadUserWordText(UserWordKind::Indonesian, dir_), "");
  EXPECT_FALSE(fs::exists(dir_ / "Lexra_id.dat"));  // reading never creates a file
}

TEST_F(UserWordFileTest, LoadText_GivesBytesUpToNul) {
  WriteFile(dir_ / "Lexra_phrase.dat", "a \xE9=b\n\r\n\r\nc=d\0hidden"s);
  // The text stops before the zero byte, leaving the lines "a \xE9=b\n", "" and "c=d".
  EXPECT_EQ(LoadUserWordText(UserWordKind::Phrase, dir_), "a \xE9=b\n\r\n\r\nc=d");
  EXPECT_EQ(LoadUserWordList(UserWordKind::Phrase, dir_).Count(), 3u);
}

TEST_F(UserWordFileTest, Load_UnreadableFileIsEmpty) {
  fs::create_directory(dir_ / "Lexra_en.dat");  // a directory cannot be read as a file
  EXPECT_EQ(LoadUserWordList(UserWordKind::English, dir_).Count(), 0u);
  EXPECT_EQ(LoadUserWordText(UserWordKind::English, dir_), "");
}

TEST_F(UserWordFileTest, Load_LargeFileReadWhole) {
  std::string big;
  for (int i = 0; i < 200000; ++i) big += "word" + std::to_string(i) + "=kata\r\n";
  WriteFile(dir_ / "Lexra_id.dat", big);
  const UserWordList list = LoadUserWordList(UserWordKind::Indonesian, dir_);
  EXPECT_EQ(list.Count(), 200000u);
  // The last of 200,000 names is still found, so the whole file was read.
  EXPECT_EQ(list.ValueOfName("word199999"), "kata");
  EXPECT_EQ(LoadUserWordText(UserWordKind::Indonesian, dir_).size(), big.size());
}

TEST_F(UserWordFileTest, Save_WritesBytesExactlyAndReplacesOldContent) {
  WriteFile(dir_ / "Lexra_en.dat", "old=content that is longer than the new one\r\n");
  const std::string text = "b=2\r\n\r\na=1\nx";  // no final break added, lone LF kept
  ASSERT_TRUE(SaveUserWordText(UserWordKind::English, text, dir_));
  EXPECT_EQ(ReadFile(dir_ / "Lexra_en.dat"), text);
  EXPECT_EQ(LoadUserWordText(UserWordKind::English, dir_), text);
  ASSERT_TRUE(SaveUserWordText(UserWordKind::English, "", dir_));
  EXPECT_EQ(ReadFile(dir_ / "Lexra_en.dat"), "");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);  // no temp left
}

TEST_F(UserWordFileTest, Save_CreatesMissingFile) {
  ASSERT_TRUE(SaveUserWordText(UserWordKind::Phrase, "saya makan=I eat", dir_));
  EXPECT_EQ(LoadUserWordList(UserWordKind::Phrase, dir_).ValueOfName("saya makan"), "I eat");
}

TEST_F(UserWordFileTest, Save_FailureReportedAndNothingCreated) {
  // The target directory does not exist, so saving fails.
  EXPECT_FALSE(SaveUserWordText(UserWordKind::English, "a=1", dir_ / "missing"));
  fs::create_directory(dir_ / "Lexra_id.dat");
  // A directory occupying the file's name makes the save fail and stays a directory.
  EXPECT_FALSE(SaveUserWordText(UserWordKind::Indonesian, "a=1", dir_));
  EXPECT_TRUE(fs::is_directory(dir_ / "Lexra_id.dat"));
  // Only that directory remains; no temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace lexra
