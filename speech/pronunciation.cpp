/*
 * Converts eSpeak NG's IPA into the style of British dictionaries, one space-separated word at a
 * time. A few eSpeak symbols are swapped for dictionary ones, a final r after a vowel is dropped,
 * and the word is split into sound units. Words of one syllable lose their stress marks; in longer
 * words each mark is moved back over the consonants before it, to where the longest permissible
 * English onset begins. HeadwordPronunciation feeds English headwords through the shared engine
 * and wraps the result in slashes, and PronunciationCache keeps only the most recent answer.
 */
#include "speech/pronunciation.h"

#include <algorithm>
#include <array>
#include <vector>

#include "data/charset.h"

namespace lexra {

namespace {

constexpr char32_t kPrimary = U'ˈ';
constexpr char32_t kSecondary = U'ˌ';
constexpr char32_t kLong = U'ː';

bool IsStress(char32_t c) { return c == kPrimary || c == kSecondary; }

// Length and stress marks are not in this set, so Units handles them separately; plain 'y' counts
// as a vowel.
bool IsVowel(char32_t c) {
  static constexpr std::u32string_view kVowels = U"aeiouyæɑɒɔəɜɪʊʌɛɐᵻøœɚɝɨʉɵɘɤɯʏɞ";
  return kVowels.find(c) != std::u32string_view::npos;
}

// One sound of a word: a vowel (with its length mark), a consonant (the
// affricates tʃ and dʒ are one), or a stress mark.
struct Unit {
  enum Kind { Vowel, Consonant, Stress } kind;
  std::u32string text;
};

// Splits a word left to right. A length mark right after a vowel joins that vowel, and a stray ː
// joins the previous unit. "tʃ" and "dʒ" stay one consonant, and any other symbol is a consonant
// of its own. For "tʃiːz" it yields tʃ, iː, z.
std::vector<Unit> Units(const std::u32string& word) {
  std::vector<Unit> units;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char32_t c = word[i];
    if (IsStress(c)) {
      units.push_back({Unit::Stress, {c}});
    } else if (IsVowel(c)) {
      Unit u{Unit::Vowel, {c}};
      while (i + 1 < word.size() && (word[i + 1] == kLong || word[i + 1] == U'ˑ')) u.text.push_back(word[++i]);
      units.push_back(std::move(u));
    } else if (c == kLong && !units.empty()) {
      units.back().text.push_back(c);
    } else if ((c == U't' || c == U'd') && i + 1 < word.size() &&
               word[i + 1] == (c == U't' ? U'ʃ' : U'ʒ')) {
      units.push_back({Unit::Consonant, {c, word[++i]}});
    } else {
      units.push_back({Unit::Consonant, {c}});
    }
  }
  return units;
}

// The vowel sequences that make one syllable in British dictionaries.
bool IsNucleus(const std::u32string& vowels) {
  static constexpr std::array<std::u32string_view, 11> kGlides = {
      U"aɪ", U"aʊ", U"eɪ", U"əʊ", U"ɔɪ", U"ɪə", U"eə", U"ʊə", U"oʊ", U"aɪə", U"aʊə"};
  return vowels.size() == 1 || std::find(kGlides.begin(), kGlides.end(), vowels) != kGlides.end();
}

// A vowel extends the current run only if the longer run is a listed nucleus; otherwise it starts
// a new syllable. Consonants and stress marks end the run. "aɪə" counts 1 (a, then aɪ, then aɪə),
// while "iə" counts 2.
int CountSyllables(const std::vector<Unit>& units) {
  int count = 0;
  std::u32string run;  // the vowels of the current nucleus, length marks left out
  for (const Unit& u : units) {
    if (u.kind != Unit::Vowel) {
      run.clear();
      continue;
    }
    std::u32string grown = run + u.text.substr(0, 1);
    if (!run.empty() && IsNucleus(grown)) {
      run = std::move(grown);
    } else {
      ++count;
      run = u.text.substr(0, 1);
    }
  }
  return count;
}

// Whether these consonants can begin an English syllable.
bool IsOnset(const std::vector<std::u32string>& cs) {
  if (cs.empty()) return true;
  auto is = [](const std::u32string& s, std::u32string_view set) {
    return s.size() == 1 && set.find(s[0]) != std::u32string_view::npos;
  };
  if (cs.size() == 1) return cs[0] != U"ŋ";
  if (cs.size() == 2) {
    const std::u32string& a = cs[0];
    const std::u32string& b = cs[1];
    if (b == U"l") return is(a, U"pbkɡfs");
    if (b == U"r") return is(a, U"pbtdkɡfθʃ");
    if (b == U"w") return is(a, U"tdkɡsθ");
    if (b == U"j") return is(a, U"pbtdkɡfvθsmnlh");
    if (a == U"s") return is(b, U"ptkmnf");
    return false;
  }
  if (cs.size() == 3 && cs[0] == U"s") {
    const std::u32string& b = cs[1];
    const std::u32string& c = cs[2];
    if (b == U"p") return c == U"l" || c == U"r" || c == U"j";
    if (b == U"t") return c == U"r" || c == U"j";
    if (b == U"k") return c == U"r" || c == U"w" || c == U"j";
    if (b == U"m") return c == U"j";
  }
  return false;
}

std::string DictionaryWord(std::u32string word) {
  for (char32_t& c : word) {
    if (c == U'ɹ') c = U'r';
    else if (c == U'ɐ') c = U'ə';
    else if (c == U'ᵻ') c = U'ɪ';
    else if (c == U'ɛ') c = U'e';
  }
  // Drops a final r after a vowel or length mark, so "kɑːr" becomes "kɑː"; a lone "r" is kept.
  if (word.size() >= 2 && word.back() == U'r' && (IsVowel(word[word.size() - 2]) || word[word.size() - 2] == kLong))
    word.pop_back();

  std::vector<Unit> units = Units(word);
  std::vector<Unit> out;
  // Zero or one syllable: stress marks are dropped entirely.
  if (CountSyllables(units) <= 1) {
    std::erase_if(units, [](const Unit& u) { return u.kind == Unit::Stress; });
    out = std::move(units);
  } else {
    for (Unit& u : units) {
      if (u.kind != Unit::Stress) {
        out.push_back(std::move(u));
        continue;
      }
      // The consonants right before the mark, back to a vowel, another mark
      // or the word's start.
      std::size_t start = out.size();
      while (start > 0 && out[start - 1].kind == Unit::Consonant) --start;
      // With nothing before those consonants, the mark goes at the word's start. If no tail is a
      // legal onset, `at` ends at out.size() and the mark stays just before the vowel. For
      // ɪkstˈɛnd the consonants are k s t; k s t fails and s t passes, giving ɪkˈstend.
      std::size_t at = start;
      if (start > 0) {
        // The longest run at the end of them that can begin a syllable.
        for (at = start; at < out.size(); ++at) {
          std::vector<std::u32string> tail;
          for (std::size_t k = at; k < out.size(); ++k) tail.push_back(out[k].text);
          if (IsOnset(tail)) break;
        }
      }
      out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), std::move(u));
    }
  }
  std::string utf8;
  for (const Unit& u : out)
    for (char32_t c : u.text) AppendUtf8(utf8, c);
  return utf8;
}

}  // namespace

// Splits on spaces and skips the empty pieces that repeated or edge spaces produce, so "a  b"
// gives "a b".
std::string DictionaryIpa(std::string_view espeakIpa) {
  const std::u32string text = Utf8ToCodePoints(espeakIpa);
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t space = std::min(text.find(U' ', i), text.size());
    if (space > i) {
      if (!out.empty()) out.push_back(' ');
      out += DictionaryWord(text.substr(i, space - i));
    }
    i = space + 1;
  }
  return out;
}

// Only English is transcribed. The trimmed headword goes through Cp1252ToUtf8 before reaching
// eSpeak NG, and an empty transcription means no pronunciation.
std::optional<std::string> HeadwordPronunciation(std::string_view headword, FoundLanguage language) {
  if (language != FoundLanguage::English) return std::nullopt;
  const std::string_view word = TrimView(headword);
  if (word.empty()) return std::nullopt;
  const std::string ipa = Espeak::Instance().RawIpa(Cp1252ToUtf8(word), SpeechLanguage::English);
  if (ipa.empty()) return std::nullopt;
  return "/" + DictionaryIpa(ipa) + "/";
}

// Recomputes only on the first call or when the headword or language differs from the last one. A
// nullopt result is cached too, so the engine is not asked again for the same word. The returned
// reference stays valid until a call that changes it.
const std::optional<std::string>& PronunciationCache::For(std::string_view headword, FoundLanguage language) {
  if (!valid_ || language != language_ || headword != headword_) {
    ipa_ = HeadwordPronunciation(headword, language);
    headword_.assign(headword);
    language_ = language;
    valid_ = true;
  }
  return ipa_;
}

}  // namespace lexra
