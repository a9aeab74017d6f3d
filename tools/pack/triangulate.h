// Inferred entries: translations found through pivot languages.
//
// FreeDict ships English-X and X-English dictionaries (X = Finnish, Polish,
// Greek, ...) and X-Indonesian ones. An English word E reaches, through its
// translations p in language X, the Indonesian translations of p; an
// Indonesian candidate that several pivot languages reach independently is
// mostly right. The same walk backwards gives English candidates for an
// Indonesian word. Agreement is counted per language, not per path: two
// Finnish synonyms that both lead to one Indonesian word are still one
// language's opinion.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/pack/dictd.h"
#include "tools/pack/freedict_convert.h"

namespace lexra::pack {

// Parses one entry of a FreeDict+WikDict pivot dictionary, keeping the
// translations of each sense (already in Windows-1252). Stricter than
// ParseFreedictArticle about what opens a sense, since some dictionaries
// number their glosses too (nld-ind writes "1. een taal ..." under a sense):
// - an entry whose first line after the head is not "1. ..." has exactly
//   one sense, that line, and every further line is a gloss;
// - otherwise a line "N. ..." opens a sense only when N is the next sense
//   number; any other line is a gloss.
// A trailing " 2." on a sense line numbers its first gloss and is dropped.
FreedictArticle ParsePivotArticle(std::string_view text, std::string_view fallbackHeadword = {});

// The lookup form of a term: parenthesised parts dropped, trailing
// punctuation dropped, spaces collapsed, lower case (A-Z and the accented
// capitals of Windows-1252). Empty for a term that is no use as a word:
// no letter, a '#', a leading or trailing '-' (affixes), or longer than
// 60 characters (definitions that slipped into translation lists).
std::string TermKey(std::string_view term);

// Word pairs between two vocabularies, each pair once, in the order first
// added; looked up from either side.
class LinkTable {
 public:
  void Add(const std::string& left, const std::string& right);
  // The right-hand words linked to `left` (empty when none), in order.
  const std::vector<std::string>& Right(const std::string& left) const;
  const std::vector<std::string>& Left(const std::string& right) const;
  std::size_t size() const { return pairs_; }
  // Every left-hand word, in the order first added.
  const std::vector<std::string>& LeftWords() const { return leftOrder_; }
  const std::vector<std::string>& RightWords() const { return rightOrder_; }

 private:
  std::unordered_map<std::string, std::vector<std::string>> byLeft_;
  std::unordered_map<std::string, std::vector<std::string>> byRight_;
  std::vector<std::string> leftOrder_;
  std::vector<std::string> rightOrder_;
  std::size_t pairs_ = 0;
};

// The bases a regular English inflection may come from, in the order to
// try: plurals and third persons ("books" -> "book", "boxes" -> "box",
// "berries" -> "berry"), past forms ("loved" -> "love", "walked" -> "walk",
// "stopped" -> "stop", "carried" -> "carry"), "-ing" forms ("making" ->
// "make", "running" -> "run") and "-ier"/"-iest" comparisons. Derivations
// ("-ly", "-er", "-ment") are left out: "bother" is no form of "both", and
// "government" is a word of its own.
std::vector<std::string> EnglishInflectionBases(std::string_view word);

// One pivot language: English-X links (left English, right X) and
// X-Indonesian links (left X, right Indonesian).
struct PivotLanguage {
  std::string code;  // shown in the evidence: "fi", "pl", "el"
  LinkTable english;
  LinkTable indonesian;
};

// Adds the translation pairs of one dictionary to a table. `headwordLeft`
// says whether the dictionary's headwords belong on the left side of the
// table (eng-fin into an English-X table) or on the right (fin-eng: its
// translations are the English side). Headwords and translations go
// through TermKey; pairs with an empty side are skipped.
void AddDictionaryLinks(LinkTable& table, const std::vector<FreedictArticle>& articles, bool headwordLeft);

// Parses every entry of a dictd dictionary with ParsePivotArticle and
// converts it to Windows-1252.
std::vector<FreedictArticle> ParsePivotDictionary(const DictdDictionary& dict);

// Which way an inference runs.
enum class InferDirection { EnglishToIndonesian, IndonesianToEnglish };

// One pivot path of a candidate: the language and the pivot word.
struct PivotPath {
  std::size_t language = 0;  // index into the pivot list
  std::string word;
};

struct Candidate {
  std::string word;
  std::size_t languages = 0;     // distinct pivot languages that reach it
  std::vector<PivotPath> paths;  // each distinct (language, pivot word) once
  std::size_t firstSeen = 0;     // order of discovery, the last tie-break
};

// Every candidate for `word` (a TermKey), best first: more languages,
// then more paths, then first found (pivot order, then each dictionary's
// own order of translations).
std::vector<Candidate> FindCandidates(const std::vector<PivotLanguage>& pivots, const std::string& word,
                                      InferDirection direction);

// How many candidates an inferred entry keeps. A candidate needs at least
// `minLanguages` languages; at most `keepStrong` of those reached by
// `strongLanguages` or more languages are kept, and at most `keepWeak` of
// the others (counted after the strong ones, so a weak candidate never
// pushes out a strong one); with `weakOnlyAlone`, weak candidates only
// when there is no strong one.
struct InferenceRule {
  std::size_t minLanguages = 2;
  std::size_t strongLanguages = 3;
  std::size_t keepStrong = 3;
  std::size_t keepWeak = 1;
  // Weak candidates only for a word without a strong one.
  bool weakOnlyAlone = false;
};

// The candidates `rule` keeps, in order.
std::vector<Candidate> ApplyRule(const std::vector<Candidate>& ranked, const InferenceRule& rule);

// The meaning of an inferred entry, Windows-1252:
//   "~ takut, khawatir [inferred via fi pelko, pl strach; 2 languages agree]"
// The pivot words listed are those that reach a kept candidate (at most
// eight), in pivot order; the count is that of the first candidate.
std::string FormatInferredMeaning(const std::vector<PivotLanguage>& pivots,
                                  const std::vector<Candidate>& kept);

// Adds an inferred entry for each word the pivots know (the English words
// of the English-X tables, or the Indonesian words of the X-Indonesian
// tables) that `lines` lacks (compared in lower case) and for which the
// rule keeps a candidate. The entries are merged into their sorted places
// (HeadwordLess); the existing entries keep their order and their text.
// A word for which `served` (when given) returns true is left out too: the
// lookup already leads it to one of the dictionary's own entries (an
// inflected form of one of its headwords). Returns the number added.
std::size_t AddInferredEntries(DictionaryLines& lines, const std::vector<PivotLanguage>& pivots,
                               InferDirection direction, const InferenceRule& rule,
                               const std::function<bool(const std::string&)>& served = {});

// Agreement of a rule with a dictionary that was not used to make the
// candidates: over the words `reference` knows, how often the first kept
// candidate is one of its translations, and how many of all kept pairs are.
struct Agreement {
  std::size_t words = 0;       // reference words that got a candidate
  std::size_t topMatches = 0;  // ... whose first candidate the reference holds
  std::size_t pairs = 0;       // kept (word, candidate) pairs
  std::size_t pairMatches = 0;
  double TopShare() const { return words ? double(topMatches) / double(words) : 0.0; }
  double PairShare() const { return pairs ? double(pairMatches) / double(pairs) : 0.0; }
};

// `reference` maps a TermKey word to the TermKeys of its translations.
Agreement MeasureAgreement(const std::vector<PivotLanguage>& pivots,
                           const std::unordered_map<std::string, std::vector<std::string>>& reference,
                           InferDirection direction, const InferenceRule& rule);

// English -> Indonesian translations of converted eng-ind articles, both
// sides as TermKeys; with `inverse`, Indonesian -> English.
std::unordered_map<std::string, std::vector<std::string>> ReferenceTranslations(
    const std::vector<FreedictArticle>& articles, bool inverse);

// Where a pivot language's links come from: dictd dictionaries named
// "freedict-NAME" (Debian's package dict-freedict-NAME). Each English-X
// dictionary says whether its headwords are English ("eng-fin") or
// the pivot language's ("fin-eng", inverted).
struct PivotDictionary {
  std::string_view name;
  bool englishHeadwords = false;
};
struct PivotSource {
  std::string_view code;
  std::vector<PivotDictionary> english;
  std::string_view indonesian;  // X-Indonesian, headwords in X
};

// The pivots used by default: the languages with both an English link and
// an Indonesian dictionary under CC BY-SA 3.0 (the licence of eng-ind).
// German, Dutch and Italian have X-Indonesian dictionaries, but their
// English links (eng-deu, eng-nld, eng-ita) are GPL, so they are no pivots.
const std::vector<PivotSource>& DefaultPivotSources();

// Loads the pivots from `dictdDir`. A dictionary that is missing or
// unreadable is left out with a line in `messages`; a language left
// without English or Indonesian links is skipped (with a message).
std::vector<PivotLanguage> LoadPivotLanguages(const std::filesystem::path& dictdDir,
                                              const std::vector<PivotSource>& sources,
                                              std::vector<std::string>& messages);

}  // namespace lexra::pack
