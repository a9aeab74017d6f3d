/*
 * Matches a text as a whole word and uses that match to fill the phrase list. WholeWordPos uses
 * memchr to find each place where the first byte of find stands, then checks both boundaries and
 * the remaining bytes. PhraseSearch runs it over the user's phrases and then over the published
 * phrase set. The direction decides which side of each pair is searched.
 */
#include "lookup/phrase_search.h"

#include <cstring>

#include "data/charset.h"
#include "data/user_words.h"

namespace lexra {

std::size_t WholeWordPos(std::string_view find, std::string_view text) noexcept {
  if (text.empty()) return 0;
  if (find.empty()) return 1;
  if (find.size() > text.size()) return 0;
  const char* base = text.data();
  // Only starts up to lastStart leave room for all of find: with text "a cat" and find "cat",
  // lastStart is 2.
  const std::size_t lastStart = text.size() - find.size();  // 0-based
  const char first = find.front();
  std::size_t p = 0;
  while (p <= lastStart) {
    // The cheap test first: the next place where the first character stands.
    const void* hit = std::memchr(base + p, first, lastStart - p + 1);
    if (hit == nullptr) return 0;
    p = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
    const std::size_t after = p + find.size();
    if ((p == 0 || !IsWordChar(static_cast<unsigned char>(text[p - 1]))) &&
        (after >= text.size() || !IsWordChar(static_cast<unsigned char>(text[after]))) &&
        std::memcmp(base + p, find.data(), find.size()) == 0) {
      // The result is 1-based so that 0 can mean no match, and a match at the very start returns
      // 1.
      return p + 1;
    }
    ++p;
  }
  return 0;
}

bool PhraseSearch(std::string_view text, FoundLanguage foundLanguage, bool idEnSelected,
                  const DictionarySet& phraseSet, const std::filesystem::path& userDir,
                  ListView& phraseList) {
  phraseList.Clear();
  bool found = false;
  const UserWordList user = LoadUserWordList(UserWordKind::Phrase, userDir);
  // idEnSelected picks the Indonesian side even when foundLanguage is English.
  const bool indonesian = foundLanguage == FoundLanguage::Indonesian || idEnSelected;
  // Read the published size before touching the lists.
  const std::int32_t count = phraseSet.Count();

  if (indonesian) {
    for (std::size_t i = 0; i < user.Count(); ++i) {
      const std::string_view name = user.NameOfLine(i);
      if (WholeWordPos(text, name) != 0) {
        phraseList.Add(name);
        phraseList.Add(user.ValueOfLine(i));
        found = true;
      }
    }
    for (std::int32_t i = 0; i < count; ++i) {
      const std::string_view phrase = phraseSet.Headword(i);
      if (WholeWordPos(text, phrase) != 0) {
        phraseList.Add(phrase);
        phraseList.Add(phraseSet.Meaning(i));
        found = true;
      }
    }
  } else {
    // In this direction the searched text is each pair's value, and the rows come value first,
    // then name, the reverse of the Indonesian branch.
    for (std::size_t i = 0; i < user.Count(); ++i) {
      const std::string_view name = user.NameOfLine(i);
      const std::string_view value = user.ValueOfLine(i);
      if (WholeWordPos(text, value) != 0) {
        phraseList.Add(value);
        phraseList.Add(name);
        found = true;
      }
    }
    for (std::int32_t i = 0; i < count; ++i) {
      const std::string_view meaning = phraseSet.Meaning(i);
      if (WholeWordPos(text, meaning) != 0) {
        phraseList.Add(meaning);
        phraseList.Add(phraseSet.Headword(i));
        found = true;
      }
    }
  }
  return found;
}

}  // namespace lexra
