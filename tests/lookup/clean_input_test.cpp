#include "lookup/clean_input.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace lexra {
namespace {

struct TextCase {
  std::string_view input;
  std::string_view expected;
};

TEST(CleanInput, KeepsLettersAndSpacesOnly) {
  const TextCase cases[] = {
      {"hello, world!", "hello world"},
      {"rock-and-roll", "rockandroll"},
      {"abc123", "abc"},
      {"123", ""},
      {" word 2 ", " word  "},     // no trimming, spaces around the digit stay
      {"two\twords", "twowords"},  // a tab is not a space
      {"line\r\nbreak", "linebreak"},
      {"(don't)", "don't"},  // an apostrophe between letters stays
      {"it\x92s", "it's"},    // the typographic one becomes plain
      {"'quoted' rock 'n' roll", "quoted rock n roll"},
      {"the boys' \x91"
       "ball\x92",
       "the boys ball"},
      {"o''clock", "oclock"},  // two together are no apostrophe
      {"\xC9"
       "cole \xE0 l'\xE9t\xE9",
       "\xC9"
       "cole \xE0 l'\xE9t\xE9"},                         // accented letters stay
      {"\xAA\xB5\xBA\x8A\x9F", "\xAA\xB5\xBA\x8A\x9F"},  // letters above 127
      {"a\xA0"
       "b\xD7\xF7",
       "ab"},  // no-break space, multiplication and division signs
      {std::string_view("a\0b", 3), "ab"},
      {"", ""},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(CleanInput(c.input), c.expected) << "input '" << c.input << "'";
  }
}

TEST(PrepareWord, CleansOnlyWithAutoRemAlpha) {
  struct Case {
    std::string_view input;
    bool autoRemAlpha;
    std::string_view expected;
  };
  const Case cases[] = {
      {"  (Hello), ", true, "hello"},
      {"  (Hello), ", false, "(hello),"},
      {" word 2 ", true, "word"},  // trimmed after the clean-up
      {" word 2 ", false, "word 2"},
      {"\xC9"
       "COLE",
       true,
       "\xC9"
       "cole"},  // only A-Z are lower-cased
      {"\xC9"
       "COLE",
       false,
       "\xC9"
       "cole"},
      {"123", true, ""},
      {"123", false, "123"},
      {" \t\r\n", false, ""},
      {"Two\tWords\n", true, "twowords"},
      {"Two\tWords\n", false, "two\twords"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrepareWord(c.input, c.autoRemAlpha), c.expected)
        << "input '" << c.input << "' autoRemAlpha " << c.autoRemAlpha;
  }
}

}  // namespace
}  // namespace lexra
