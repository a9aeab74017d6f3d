// The regular English inflections: WordNet's detachment rules, kept to the
// part of speech WordNet gives the base, and the same rules run backwards
// to make the inflected forms of a headword for the suggestions.
//
// Both need to know which words are nouns, verbs, adjectives and adverbs:
// `EnglishLexicon` holds WordNet's lemmas with the number of senses each
// has in each part of speech, read from the lemma lines of "BaseEn.dat"
// (docs/base-forms.md), and the irregular forms of its exception lines,
// filed under their bases.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/base_forms.h"

namespace lexra {

// WordNet's four parts of speech, in the order its rules are tried.
enum class WordClass : std::uint8_t { Noun, Verb, Adjective, Adverb };
inline constexpr std::size_t kWordClasses = 4;

// The senses a word has in each part of speech (0: not a word of it).
using WordSenses = std::array<std::uint8_t, kWordClasses>;

class EnglishLexicon final : public BaseFormSource {
 public:
  EnglishLexicon() = default;

  // Reads the text of "BaseEn.dat": its lemma lines ("word SPACE n7 a2":
  // the word, then for each part of speech it has, WordNet's letter n, v, a
  // or r and its number of senses, capped at 255) and its exception lines
  // ("form TAB base [TAB base]..."). Comment lines, empty lines and lines
  // of any other shape are skipped, as are malformed fields of a lemma
  // line; a word on several lemma lines keeps the largest count of each
  // part of speech. Words and forms are taken byte for byte. Never fails:
  // any text gives a (possibly empty) lexicon. Keeps the text and indexes
  // its lines without taking them apart, which costs little when the
  // lemma lines come sorted, as lexra-pack writes them.
  static EnglishLexicon Parse(std::string text);

  // The number of lemmas. Zero for a "BaseEn.dat" written before the file
  // held lemma lines: then no regular base form and no inflected form is
  // ever made.
  std::size_t size() const noexcept { return lemmaCount_; }

  // The senses of `word` as WordNet's lemma; all zero for a word it lacks.
  WordSenses Senses(std::string_view word) const noexcept;

  // The irregular forms whose exception lines name `base` among their
  // bases, in file order, without repeats.
  std::vector<std::string_view> IrregularForms(std::string_view base) const;

  // Whether `word` may be a lemma or the base of an irregular form: false
  // means it surely is neither. Answered from a bit table small enough to
  // stay in the cache while every headword of a large dictionary is asked.
  bool MayKnow(std::string_view word) const noexcept;

  // RegularBaseForms(word, *this): the regular step of the lookup.
  std::vector<std::string> BaseForms(std::string_view word) override;

 private:
  struct Span {
    std::uint32_t at = 0;  // in text_
    std::uint32_t length = 0;
  };
  std::string_view View(Span s) const noexcept { return {text_.data() + s.at, s.length}; }

  std::string text_;             // the text given to Parse
  std::vector<Span> lemmas_;     // the word of each lemma line, ordered by word
  // Per lemma, its first eight bytes as one number (big-endian, zero
  // padded), which orders them as the words do: a search compares numbers
  // and reads a word only where they are equal.
  std::vector<std::uint64_t> keys_;
  // For each value of a word's first two bytes (the second 0 for a word of
  // one), where its lemmas start in lemmas_; one more at the end. A search
  // looks only among the few lemmas that share the word's two bytes. Empty
  // for a small lexicon, which is searched whole.
  std::vector<std::uint32_t> buckets_;
  std::size_t lemmaCount_ = 0;   // distinct words among them
  // Each irregular form with one of its bases, ordered by base, in file
  // order for one base.
  std::vector<std::pair<Span, Span>> irregular_;
  std::vector<std::uint64_t> filter_;           // MayKnow's bits
  std::vector<std::uint64_t> irregularFilter_;  // the same for the bases of irregular forms alone
};

// The base forms WordNet's detachment rules give for `word` (a prepared,
// lower-case word), in the order they are to be tried: the noun rules
// (-s, -ses, -xes, -zes, -ches, -shes, -men, -ies), then the verb rules
// (-s, -ies -> y, -es, -ed and -ing each with and without a final "e"),
// then the adjective rules (-er, -est, each with and without a final "e").
// After "-ed", "-ing", "-er" or "-est" is taken off, a doubled final
// consonant is also tried single ("biggest" -> "big"); when both are
// bases, the one with more senses comes first ("putting" -> "put", then
// "putt"). A base is kept only
// when it has at least three letters and the lexicon has it in the part of
// speech of its rule; and when the word is itself a lemma of that part of
// speech, only when the base has at least as many senses there ("larger"
// -> "large", "fewest" -> "few", but "species" is no form of "specie" nor
// "feed" of "fee"). Empty for a lexicon without lemmas.
std::vector<std::string> RegularBaseForms(std::string_view word, const EnglishLexicon& lexicon);

// Whether an adjective is short enough to be compared with "-er" and
// "-est" ("large", "happy", "simple", "narrow"; not "beautiful"): one
// syllable, or two ending in "y", "le", "ow" or "er".
bool TakesComparisonEndings(std::string_view adjective) noexcept;

// The inflected forms of the headword `base` a miss may suggest, each once,
// none equal to the base; none for a base with any byte but a-z. They are
// its irregular forms from the exception lines ("went", "occurred") and,
// for a base of at least three letters, by the parts of speech the lexicon
// gives it, its regular forms spelt as English spells them: the plural of
// a noun ("bodies", "boxes", "firemen"; not of a word that is rather an
// adverb, as "then"), the "-s", "-ed" and "-ing" forms of a verb
// ("occupies", "called", "coming"), the "-er" and "-est" forms of a short
// adjective that is rather an adjective than a noun ("larger", "nicest";
// not "chancer") and the adverb in "-ly" of an adjective when WordNet has
// it ("definitely"). A regular form is left out where an irregular one
// takes its place ("come" has no "comed", "occur" no "occured"), and a
// short word ending consonant-vowel-consonant gets no "-ed", "-ing", "-er"
// or "-est" forms but those the exception lines give ("stopped", "bigger";
// "cut" has no "cuted"). Every form leads back to the base: through the
// exception lines, through RegularBaseForms or, for "-ier", "-iest" and
// an adverb, through the rules of the inflection fallback. Appends to
// `out`.
void InflectedForms(std::string_view base, const EnglishLexicon& lexicon, std::vector<std::string>& out);

}  // namespace lexra
