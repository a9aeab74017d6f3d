// The pronunciation of a headword in IPA, as learners' dictionaries print it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lookup/found_language.h"
#include "speech/espeak.h"

namespace lexra {

// Rewrites eSpeak NG's British IPA into the notation of British learners'
// dictionaries, word by word (words are separated by single spaces):
// - each stress mark moves from before its vowel to the start of its
//   syllable: before the longest run of the consonants in front of the
//   vowel that can begin an English syllable ("ɹɪsˈiːt" becomes "ɹɪˈsiːt",
//   "ɪndˈʌstɹi" "ɪnˈdʌstɹi");
// - a word of one syllable loses its stress mark ("ðˌəʊ" becomes "ðəʊ");
// - eSpeak NG's own symbols become the dictionaries': ɹ r, ɐ ə, ᵻ ɪ, ɛ e;
// - a word-final r after a vowel goes: it is only heard before a vowel
//   that follows ("ˈaʊəɹ" becomes "ˈaʊə").
std::string DictionaryIpa(std::string_view espeakIpa);

// The speech voice of a word found in `language`.
inline SpeechLanguage VoiceOf(FoundLanguage language) noexcept {
  return language == FoundLanguage::Indonesian ? SpeechLanguage::Indonesian : SpeechLanguage::English;
}

// The pronunciation shown for a found headword (Windows-1252): its IPA in
// UTF-8 between slashes ("/ˈkɜːnəl/"), for English headwords only
// (Indonesian spelling says how a word sounds). nullopt for an Indonesian
// headword, a blank one, and when eSpeak NG is missing. Loads eSpeak NG on
// its first call.
std::optional<std::string> HeadwordPronunciation(std::string_view headword, FoundLanguage language);

// Remembers the last headword asked, so a view that asks again for the
// headword it shows pays nothing.
class PronunciationCache {
 public:
  const std::optional<std::string>& For(std::string_view headword, FoundLanguage language);

 private:
  bool valid_ = false;
  std::string headword_;
  FoundLanguage language_ = FoundLanguage::English;
  std::optional<std::string> ipa_;
};

}  // namespace lexra
