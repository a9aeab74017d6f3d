// The word lookup of the main window: finds a word in the user's word files
// and the packed dictionaries, fills the result lists and the status line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/dictionary_set.h"
#include "data/user_words.h"
#include "lookup/found_language.h"
#include "lookup/lookup_views.h"

namespace lexra {

class BaseFormSource;
class BaseFormSources;
class InflectedFormTable;
struct Suggestion;

// The status line of a miss that shows suggestions in WordList.
inline constexpr std::string_view kNotFoundWithSuggestions = " not found - did you mean:";

// Calls `onHit(offset, exact)` once for each of the first `count` lines of
// `lines` that contains `word` (byte for byte), in stored order: `offset` is
// where the first occurrence in that line starts within lines.data(), and
// `exact` whether the line equals the word. Stops early when onHit returns
// false; a count beyond lines.size() is cut to it. Scans the lines as one
// buffer, so it costs about as much as one search through the bytes; an
// empty word, or one holding a zero byte, is found nowhere. Map an offset to
// its line with lines.LineAt(offset).
void ScanLinesContaining(const TextLines& lines, std::size_t count, std::string_view word,
                         const std::function<bool(std::size_t offset, bool exact)>& onHit);

// The lookup state of the main window and the routines that use it. It owns
// no widgets: it reads its inputs and writes its results through the
// interfaces of lookup/lookup_views.h, which must outlive it. Everything runs
// on the user-interface thread; the sets may still be loading.
class WordLookup {
 public:
  // `userDir` is where the user word files are read from at every search
  // (the program passes its working directory).
  WordLookup(const DictionarySets& sets, const LookupInputs& inputs, LookupOutputs outputs,
             std::filesystem::path userDir);
  ~WordLookup();

  // Looks up the text of WordEdit: does nothing when it is blank; otherwise
  // prepares it (PrepareWord with AutoRemAlpha), runs SearchWord and, when
  // that finds no exact match, stores the word in LookupWord and runs the
  // inflection fallback. Returns whether an exact match was shown in the
  // end (false also for a blank WordEdit).
  bool FindFromEdit();

  // Searches the prepared `word` in the selected direction(s): fills
  // WordList (exact matches with their neighbours), RelatedList (entries
  // containing the word, at most MaxContainTexts), both meaning lists, both
  // views and the status line, and runs the phrase search when the phrase
  // panel is in use. Returns whether an exact match was found. A blank word
  // only clears the result areas. A word with an apostrophe that is no
  // headword ("john's") is searched again without it ("johns").
  bool SearchWord(std::string_view word);

  // Runs the inflection fallback on LookupWord, taken without its
  // apostrophes, with SearchWord as its search; returns whether a base
  // form was found. With the "BaseForms" option on and WordNet's lemmas
  // loaded, the bases WordNet's regular rules give (RegularBaseForms) that
  // are English headwords come first, and the fallback's rules then prefer
  // bases of the right part of speech (InflectionFallback). When the
  // fallback finds nothing and the "BaseForms" option is on, three more steps follow, each
  // only when the direction allows its language and its source is loaded:
  // the English base forms of the word (irregular forms) searched as
  // English words, then its Indonesian stems searched as Indonesian words,
  // then the bases WordNet's regular rules give (RegularBaseForms, from the
  // lexicon of the sources) searched as English words, each in the
  // source's order, until one is found. A form found this way
  // is shown exactly as SearchWord shows it (the other pass is not run); a
  // form is tried only when it is neither the word itself nor one the
  // fallback already searched, and only once. Forms with no exact match
  // are ruled out without touching the result areas, so when nothing is
  // found everything stays as the fallback left it, " not found" included.
  //
  // Last, when all of that found nothing, the "Suggestions" option is on
  // and suggestions are enabled: the headwords near the word
  // (FindSuggestions) become the rows of WordList, with the status line
  // kNotFoundWithSuggestions; in the compact layout, which hides WordList,
  // TranslationView (empty after a miss) lists them too ("water, war").
  // The other panes stay as they were. No
  // suggestion leaves everything as it was (" not found").
  bool RunInflectionFallback();

  // The base-form sources (lookup/base_forms.h) the steps after the
  // fallback consult; nullptr, the default, leaves the steps out. The
  // sources must outlive the lookup; they may still be loading.
  void SetBaseForms(const BaseFormSources* sources) noexcept { baseForms_ = sources; }

  // Whether a miss ends with suggestions (when the "Suggestions" option is
  // on too). Off by default, so that a lookup made for something else
  // (benchmarks, tests of other steps) ends a miss as it always did; the
  // window and lexra-lookup turn it on.
  void EnableSuggestions(bool on) noexcept { suggestionsEnabled_ = on; }

  // Runs at each miss of the word as typed, before the inflection fallback
  // (whose rules ask WordNet's lemmas) and the base-form steps, when the
  // "BaseForms" option is on: a caller that loads the base-form data only when a miss
  // needs it (the command-line tool) loads it here. Empty by default.
  void SetBeforeMissSteps(std::function<void()> load) { beforeMissSteps_ = std::move(load); }

  // The headwords near `word` (a prepared word) in the language(s) the
  // direction searches: user words and the published entries of the sets
  // within SuggestionDistanceFor(its length) edits, only those a typed word
  // can equal under the current AutoRemAlpha, each once, best first, at
  // most kMaxSuggestions (lookup/suggestions.h). When the direction allows
  // English, the "BaseForms" option is on and the lexicon is loaded, the
  // inflected forms of the English headwords and user words
  // (InflectedForms) within that distance count too, ranked after the
  // headwords at their distance, by their base's weight; a form that is
  // itself a headword or user word counts as that. Empty for a blank word;
  // it reads neither the "Suggestions" option nor EnableSuggestions.
  std::vector<Suggestion> FindSuggestions(std::string_view word) const;

  // The suggestions WordList shows after the last lookup (empty unless it
  // ended in a miss with suggestions), in row order; none has a meaning
  // row, so selecting one shows nothing: the window looks it up instead.
  const std::vector<std::string>& Suggestions() const noexcept { return suggestions_; }

  // Selection handlers: show the meaning of WordList / RelatedList row `row`
  // in TranslationView / RelatedView. Rows out of range are ignored.
  void WordListSelected(std::size_t row);
  void RelatedListSelected(std::size_t row);

  // Double-click on RelatedList: phrase search for the selected row's text
  // (the empty text when no row is selected); the status line is left alone.
  bool RelatedListDoubleClicked(std::optional<std::size_t> row);

  // Language of the last exact match; English until a lookup finds one,
  // and left as it was by a lookup that finds nothing.
  lexra::FoundLanguage FoundLanguage() const noexcept { return foundLanguage_; }
  const std::string& LookupWord() const noexcept { return lookupWord_; }
  // The clipboard watcher stores its prepared word here before its search.
  void SetLookupWord(std::string word) { lookupWord_ = std::move(word); }

  // The headword whose meaning TranslationView shows, with the language it
  // was found in; empty once a lookup has begun until it shows a meaning.
  const std::string& ShownHeadword() const noexcept { return shownHeadword_; }
  lexra::FoundLanguage ShownLanguage() const noexcept { return shownLanguage_; }
  // The WordList row whose meaning TranslationView shows: the exact match
  // after a lookup that found one, then the row last selected; nullopt when
  // it shows none.
  std::optional<std::size_t> ShownRow() const noexcept { return shownRow_; }

  // One entry per WordList / RelatedList row, in row order.
  const std::vector<std::string>& ShownMeanings() const noexcept { return shownMeanings_; }
  const std::vector<std::string>& RelatedMeanings() const noexcept { return relatedMeanings_; }
  // The rows as they were added (the lookup's own copy of the list rows).
  const std::vector<std::string>& ShownWords() const noexcept { return shownWords_; }
  const std::vector<std::string>& RelatedWords() const noexcept { return relatedWords_; }

 private:
  // SearchWord with the passes of `passes` (EnId: English only, IdEn:
  // Indonesian only); the phrase search still follows the radio buttons.
  bool SearchWordIn(std::string_view word, LookupDirection passes);
  // Whether `word` equals an entry of the user file of `userKind` or of
  // `set`, without showing anything.
  bool HasExactMatch(std::string_view word, const DictionarySet& set, UserWordKind userKind) const;
  // The steps after the fallback; `tried` holds the forms it searched.
  bool SearchBaseForms(const std::vector<std::string>& tried);
  // One step of SearchBaseForms: the forms `source` gives LookupWord, each
  // not in `tried` and a headword of `set`, searched with `pass` until one
  // is found. Sets `searched` when a search ran.
  bool SearchFormsOf(BaseFormSource* source, LookupDirection pass, const DictionarySet& set, UserWordKind userKind,
                     const std::vector<std::string>& tried, bool& searched);
  // The last step of a miss: shows the suggestions for LookupWord.
  void ShowSuggestions();
  // The inflected forms of the English headwords, built on the first call
  // that finds the lexicon published and again when the English set or the
  // lexicon has changed since; nullptr while there is no lexicon or the
  // "BaseForms" option is off.
  const InflectedFormTable* FormTable() const;
  // One pass (English or Indonesian): the user file, then the packed set.
  void SearchPass(std::string_view word, const DictionarySet& set, UserWordKind userKind,
                  lexra::FoundLanguage language, bool& found, std::size_t& related);
  void AddShown(std::string_view word, std::string_view meaning);
  void AddRelated(std::string_view word, std::string_view meaning);
  void ShowMeaning(RichTextView& view, std::string_view headword, std::string_view meaning);
  bool SearchPhrases(const std::string& text, LookupDirection direction);

  const DictionarySets& sets_;
  const LookupInputs& inputs_;
  LookupOutputs out_;
  std::filesystem::path userDir_;
  const BaseFormSources* baseForms_ = nullptr;
  bool suggestionsEnabled_ = false;
  std::function<void()> beforeMissSteps_;
  std::vector<std::string> suggestions_;
  mutable std::unique_ptr<InflectedFormTable> forms_;  // FormTable's cache

  std::vector<std::string> shownWords_;
  std::vector<std::string> shownMeanings_;
  std::vector<std::string> relatedWords_;
  std::vector<std::string> relatedMeanings_;
  std::optional<std::size_t> shownRow_;
  lexra::FoundLanguage foundLanguage_ = lexra::FoundLanguage::English;
  std::string lookupWord_;
  std::string shownHeadword_;
  lexra::FoundLanguage shownLanguage_ = lexra::FoundLanguage::English;

  // The phrase search last run within the current lookup, with its result.
  // The inflection fallback's searches ask for the same phrases again for
  // every base form (the text of WordEdit does not change); PhraseList
  // still holds those rows, so the search is not repeated.
  struct PhraseQuery {
    std::string text;
    lexra::FoundLanguage language;
    bool idEn;
    std::int32_t phraseCount;  // the PhraseSet entries it saw
    bool found;
  };
  std::optional<PhraseQuery> lastPhrases_;
  bool inFallback_ = false;  // SearchWord runs for the fallback: same lookup
};

}  // namespace lexra
