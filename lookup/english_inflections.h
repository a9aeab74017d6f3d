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
  // any text gives a (possibly empty) lexicon.
  static EnglishLexicon Parse(std::string_view text);

  // The number of lemmas. Zero for a "BaseEn.dat" written before the file
  // held lemma lines: then no regular base form and no inflected form is
  // ever made.
  std::size_t size() const noexcept { return entries_.size() - irregularOnly_; }

  // The senses of `word` as WordNet's lemma; all zero for a word it lacks.
  WordSenses Senses(std::string_view word) const noexcept;

  // The irregular forms whose exception lines name `base` among their
  // bases, in file order.
  std::vector<std::string_view> IrregularForms(std::string_view base) const;

  // RegularBaseForms(word, *this): the regular step of the lookup.
  std::vector<std::string> BaseForms(std::string_view word) override;

 private:
  friend void InflectedForms(std::string_view base, const EnglishLexicon& lexicon, std::vector<std::string>& out);
  struct Entry {
    std::uint32_t word = 0;        // offset of the word in words_
    std::uint32_t irregular = 0;   // its first irregular form in irregular_
    std::uint32_t length = 0;      // of the word
    std::uint32_t irregulars = 0;  // how many irregular forms it has
    WordSenses senses{};
    bool lemma = false;  // false: only the base of irregular forms
  };
  // The entry of `word`, or nullptr.
  const Entry* Find(std::string_view word) const noexcept;
  // Its irregular forms, in file order, without repeats.
  std::vector<std::string_view> IrregularFormsOf(const Entry& e) const;
  // Find, adding an entry when there is none; `hash` is Hash(word).
  std::size_t FindOrAdd(std::string_view word, std::uint64_t hash);
  std::string_view WordOf(const Entry& e) const noexcept { return {words_.data() + e.word, e.length}; }

  std::string words_;            // the words of the entries, one after another
  std::vector<Entry> entries_;   // one per word: a lemma or the base of an irregular form
  std::vector<std::uint64_t> slots_;  // open addressing: hash << 32 | (entry index + 1); 0 is empty
  // One bit per value of a second part of the hash, set for every entry: a
  // word whose bit is clear is no entry, found without touching the slots.
  // Small enough to stay in the cache while the suggestions run every
  // headword of a large dictionary through the lexicon.
  std::vector<std::uint64_t> filter_;
  std::string forms_;            // the irregular forms, one after another
  std::vector<std::pair<std::uint32_t, std::uint32_t>> irregular_;  // offset and length in forms_, grouped by entry
  std::size_t irregularOnly_ = 0;  // entries that are only bases of irregular forms
};

// The base forms WordNet's detachment rules give for `word` (a prepared,
// lower-case word), in the order they are to be tried: the noun rules
// (-s, -ses, -xes, -zes, -ches, -shes, -men, -ies), then the verb rules
// (-s, -ies -> y, -es, -ed and -ing each with and without a final "e"),
// then the adjective rules (-er, -est, each with and without a final "e").
// After "-ed", "-ing", "-er" or "-est" is taken off, a doubled final
// consonant is also tried single ("biggest" -> "big"). A base is kept only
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
