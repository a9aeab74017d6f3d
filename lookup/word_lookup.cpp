#include "lookup/word_lookup.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "data/charset.h"
#include "lookup/base_forms.h"
#include "lookup/clean_input.h"
#include "lookup/english_inflections.h"
#include "lookup/format_translation.h"
#include "lookup/inflection_fallback.h"
#include "lookup/phrase_search.h"
#include "lookup/suggestions.h"

namespace lexra {

void ScanLinesContaining(const TextLines& lines, std::size_t count, std::string_view word,
                         const std::function<bool(std::size_t offset, bool exact)>& onHit) {
  // Lines never hold a zero byte, so a word with one is in none of them; and
  // without one, a match can never run across the zero that ends a line.
  // The lines themselves are touched only when count says they are there.
  if (count == 0 || word.empty() || word.find('\0') != std::string_view::npos) return;
  count = std::min(count, lines.size());
  if (count == 0) return;  // an empty list has no starts() to read
  const char* const base = lines.data();
  const char* const end = base + lines.starts()[count];  // just past the zero of line count - 1
  const std::size_t n = word.size();
  const char first = word.front();
  const char* p = base;
  while (static_cast<std::size_t>(end - p) > n) {
    // The zero at end[-1] is never part of a match, so a match starts at most at end - n - 1.
    const void* found = std::memchr(p, first, static_cast<std::size_t>(end - p) - n);
    if (found == nullptr) return;
    const char* hit = static_cast<const char*>(found);
    if (std::memcmp(hit + 1, word.data() + 1, n - 1) != 0) {
      p = hit + 1;
      continue;
    }
    // hit[n] lies inside the buffer: at worst it is the zero ending line count - 1.
    const bool atStart = hit == base || hit[-1] == '\0';
    const bool exact = atStart && hit[n] == '\0';
    if (!onHit(static_cast<std::size_t>(hit - base), exact)) return;
    // Report each line once: go on after the zero that ends this one.
    const char* lineEnd =
        exact
            ? hit + n
            : static_cast<const char*>(std::memchr(hit + n, '\0', static_cast<std::size_t>(end - (hit + n))));
    p = lineEnd + 1;
  }
}

WordLookup::WordLookup(const DictionarySets& sets, const LookupInputs& inputs, LookupOutputs outputs,
                       std::filesystem::path userDir)
    : sets_(sets), inputs_(inputs), out_(outputs), userDir_(std::move(userDir)) {}

WordLookup::~WordLookup() = default;

bool WordLookup::FindFromEdit() {
  const std::string text = inputs_.WordEditText();
  if (TrimView(text).empty()) return false;
  const bool autoRemAlpha = inputs_.CurrentSettings().AutoRemAlpha;
  if (SearchWord(PrepareWord(text, autoRemAlpha))) return true;
  lookupWord_ = PrepareWord(text, autoRemAlpha);
  return RunInflectionFallback();
}

bool WordLookup::RunInflectionFallback() {
  // The fallback searches its candidates with SearchWord, which never
  // touches lookupWord_, so the view of it stays valid throughout. They
  // belong to the lookup that led here, so they share its phrase search;
  // so do the base forms tried after them.
  struct FallbackScope {
    bool& flag;
    bool saved;
    explicit FallbackScope(bool& f) : flag(f), saved(f) { flag = true; }
    ~FallbackScope() { flag = saved; }
  } scope(inFallback_);
  if (lookupWord_.find('\'') != std::string::npos) lookupWord_ = WithoutApostrophes(lookupWord_);
  // WordNet's lemmas keep the fixed rules to bases of the right part of
  // speech, so they are wanted from here on.
  const bool baseForms = inputs_.CurrentSettings().BaseForms;
  if (beforeMissSteps_ && baseForms) beforeMissSteps_();
  EnglishLexicon* const lexicon = baseForms && baseForms_ != nullptr ? baseForms_->Lexicon() : nullptr;
  // WordNet's own detachment rules, kept to the part of speech of the base,
  // go before the fixed rules, whose plain cuts are wrong more often
  // ("finer" is a form of "fine", not of "fin"). They search only a form
  // that is a headword, so a miss leaves the results alone.
  bool searched = false;
  if (lexicon != nullptr && inputs_.Direction() != LookupDirection::IdEn &&
      SearchFormsOf(lexicon, LookupDirection::EnId, sets_.EnglishSet, UserWordKind::English, {}, searched)) {
    return true;
  }
  std::vector<std::string> tried;
  const bool found = InflectionFallback(
      lookupWord_,
      [this, &tried](std::string_view candidate) {
        tried.emplace_back(candidate);
        return SearchWord(candidate);
      },
      out_.StatusLabel, lexicon);
  if (found) return true;
  if (SearchBaseForms(tried)) return true;
  ShowSuggestions();
  return false;
}

void WordLookup::ShowSuggestions() {
  if (!suggestionsEnabled_ || !inputs_.CurrentSettings().Suggestions) return;
  const std::vector<Suggestion> found = FindSuggestions(lookupWord_);
  if (found.empty()) return;
  // The last search had no exact match, so WordList holds no rows of its own.
  for (const Suggestion& s : found) {
    out_.WordList.Add(s.word);
    suggestions_.push_back(s.word);
  }
  // The compact layout hides WordList and leaves the status line too narrow
  // for a list: the (empty) translation view names them instead.
  if (inputs_.CurrentSettings().CompactMode) {
    std::string list;
    for (const std::string& s : suggestions_) (list += list.empty() ? "" : ", ") += s;
    out_.TranslationView.SetText(list);
  }
  out_.StatusLabel.SetText(kNotFoundWithSuggestions);
}

std::vector<Suggestion> WordLookup::FindSuggestions(std::string_view word) const {
  std::vector<Suggestion> all;
  if (TrimView(word).empty()) return all;
  const int maxDistance = SuggestionDistanceFor(word.size());
  if (maxDistance < 1) return all;
  const bool autoRemAlpha = inputs_.CurrentSettings().AutoRemAlpha;
  // Only a headword that typing it would find: one its own preparation keeps as it is.
  auto typable = [autoRemAlpha](std::string_view w) {
    return !w.empty() && PrepareWord(w, autoRemAlpha) == w;
  };
  auto fromLanguage = [&](const DictionarySet& set, UserWordKind userKind) {
    const UserWordList user = LoadUserWordList(userKind, userDir_);
    for (std::size_t i = 0; i < user.Count(); ++i) {
      const std::string_view name = user.NameOfLine(i);
      const int d = EditDistance(word, name, maxDistance);
      if (d >= 1 && d <= maxDistance && typable(name)) all.push_back(Suggestion{std::string(name), d, 0});
    }
    FindNearHeadwords(set, word, maxDistance, typable, all);
  };
  const LookupDirection direction = inputs_.Direction();
  if (direction != LookupDirection::IdEn) fromLanguage(sets_.EnglishSet, UserWordKind::English);
  if (direction != LookupDirection::EnId) fromLanguage(sets_.IndonesianSet, UserWordKind::Indonesian);
  if (direction != LookupDirection::IdEn) {
    // The inflected forms of the English headwords, which the base-form
    // steps lead back to their headwords; a form that is a headword (or a
    // user's word) itself ranks as that word.
    std::vector<Suggestion> forms;
    if (const InflectedFormTable* table = FormTable()) {
      table->FindNear(word, maxDistance, typable, forms);
      // The user's words are read afresh, like the file: their forms are made here.
      const UserWordList user = LoadUserWordList(UserWordKind::English, userDir_);
      std::vector<std::string> made;
      for (std::size_t i = 0; i < user.Count(); ++i) {
        made.clear();
        InflectedForms(user.NameOfLine(i), *baseForms_->Lexicon(), made);
        for (std::string& f : made) {
          const int d = EditDistance(word, f, maxDistance);
          if (d >= 1 && d <= maxDistance && typable(f)) forms.push_back(Suggestion{std::move(f), d, 0, true});
        }
      }
    }
    for (Suggestion& f : forms) {
      const bool listed = std::any_of(all.begin(), all.end(), [&](const Suggestion& s) { return s.word == f.word; });
      if (!listed) all.push_back(std::move(f));
    }
  }
  std::sort(all.begin(), all.end(), SuggestionBefore);
  // A word in both languages, or in a user file and a set, counts once, at its best place.
  std::vector<Suggestion> best;
  for (Suggestion& s : all) {
    if (best.size() == kMaxSuggestions) break;
    const bool seen =
        std::any_of(best.begin(), best.end(), [&](const Suggestion& b) { return b.word == s.word; });
    if (!seen) best.push_back(std::move(s));
  }
  return best;
}

const InflectedFormTable* WordLookup::FormTable() const {
  if (baseForms_ == nullptr || !inputs_.CurrentSettings().BaseForms) return nullptr;
  const EnglishLexicon* lexicon = baseForms_->Lexicon();
  if (lexicon == nullptr) return nullptr;
  if (!forms_ || !forms_->BuiltFrom(sets_.EnglishSet, lexicon)) {
    forms_ = std::make_unique<InflectedFormTable>(InflectedFormTable::Build(sets_.EnglishSet, *lexicon));
  }
  return forms_.get();
}

bool WordLookup::SearchFormsOf(BaseFormSource* source, LookupDirection pass, const DictionarySet& set,
                               UserWordKind userKind, const std::vector<std::string>& tried, bool& searched) {
  if (source == nullptr) return false;
  const std::string& word = lookupWord_;
  std::vector<std::string> seen = tried;
  seen.push_back(word);
  for (std::string& form : source->BaseForms(word)) {
    if (TrimView(form).empty() || std::find(seen.begin(), seen.end(), form) != seen.end()) continue;
    if (HasExactMatch(form, set, userKind)) {
      searched = true;
      if (SearchWordIn(form, pass)) return true;
    }
    seen.push_back(std::move(form));
  }
  return false;
}

bool WordLookup::SearchBaseForms(const std::vector<std::string>& tried) {
  if (baseForms_ == nullptr || !inputs_.CurrentSettings().BaseForms) return false;
  const std::string& word = lookupWord_;
  if (TrimView(word).empty()) return false;
  const LookupDirection direction = inputs_.Direction();
  bool searched = false;  // a search ran and replaced the fallback's results

  // Every fallback candidate was searched in each language the direction
  // allows and found in none, so it is skipped like the word itself.
  auto step = [&](BaseFormSource* source, LookupDirection pass, const DictionarySet& set,
                  UserWordKind userKind) {
    return SearchFormsOf(source, pass, set, userKind, tried, searched);
  };
  if (direction != LookupDirection::IdEn &&
      step(baseForms_->English(), LookupDirection::EnId, sets_.EnglishSet, UserWordKind::English)) {
    return true;
  }
  if (direction != LookupDirection::EnId &&
      step(baseForms_->Indonesian(), LookupDirection::IdEn, sets_.IndonesianSet, UserWordKind::Indonesian)) {
    return true;
  }
  // Last, WordNet's regular detachment rules, which reach what the fallback's
  // ten rules miss ("called", "larger", "highest", "bodies").
  if (direction != LookupDirection::IdEn &&
      step(baseForms_->Lexicon(), LookupDirection::EnId, sets_.EnglishSet, UserWordKind::English)) {
    return true;
  }
  // Only when a user file changed between the check and the search.
  if (searched) out_.StatusLabel.SetText(" not found");
  return false;
}

bool WordLookup::HasExactMatch(std::string_view word, const DictionarySet& set, UserWordKind userKind) const {
  const UserWordList user = LoadUserWordList(userKind, userDir_);
  for (std::size_t i = 0; i < user.Count(); ++i) {
    if (user.NameOfLine(i) == word) return true;
  }
  const std::int32_t published = set.Count();
  if (published <= 0) return false;
  bool found = false;
  ScanLinesContaining(set.headwords, static_cast<std::size_t>(published), word, [&](std::size_t, bool exact) {
    found = exact;
    return !exact;
  });
  return found;
}

bool WordLookup::SearchPhrases(const std::string& text, LookupDirection direction) {
  const bool idEn = direction == LookupDirection::IdEn;
  const std::int32_t phraseCount = sets_.PhraseSet.Count();
  if (lastPhrases_ && lastPhrases_->text == text && lastPhrases_->language == foundLanguage_ &&
      lastPhrases_->idEn == idEn && lastPhrases_->phraseCount == phraseCount) {
    return lastPhrases_->found;
  }
  lastPhrases_.reset();
  const bool found = PhraseSearch(text, foundLanguage_, idEn, sets_.PhraseSet, userDir_, out_.PhraseList);
  lastPhrases_ = PhraseQuery{text, foundLanguage_, idEn, phraseCount, found};
  return found;
}

void WordLookup::AddShown(std::string_view word, std::string_view meaning) {
  out_.WordList.Add(word);
  shownWords_.emplace_back(word);
  shownMeanings_.emplace_back(meaning);
}

void WordLookup::AddRelated(std::string_view word, std::string_view meaning) {
  out_.RelatedList.Add(word);
  relatedWords_.emplace_back(word);
  relatedMeanings_.emplace_back(meaning);
}

void WordLookup::SearchPass(std::string_view word, const DictionarySet& set, UserWordKind userKind,
                            lexra::FoundLanguage language, bool& found, std::size_t& related) {
  const Settings& settings = inputs_.CurrentSettings();
  const std::size_t maxRelated = settings.MaxContainTexts;

  // The user's own words come first, read afresh for every search.
  const UserWordList user = LoadUserWordList(userKind, userDir_);
  for (std::size_t i = 0; i < user.Count(); ++i) {
    const std::string_view name = user.NameOfLine(i);
    if (name.find(word) == std::string_view::npos) continue;
    if (name == word) {
      found = true;
      foundLanguage_ = language;
      AddShown(name, user.ValueOfLine(i));
    } else if (related < maxRelated) {
      AddRelated(name, user.ValueOfLine(i));
      ++related;
    }
  }

  // Then the packed set, up to its published size.
  const std::int32_t published = set.Count();
  if (published <= 0) return;
  const std::size_t count = static_cast<std::size_t>(published);
  const bool compact = settings.CompactMode;
  const std::size_t before = settings.WordsBefore;
  const std::size_t after = settings.WordsAfter;
  ScanLinesContaining(set.headwords, count, word, [&](std::size_t offset, bool exact) {
    if (exact) {
      found = true;
      foundLanguage_ = language;
      const std::size_t i = set.headwords.LineAt(offset);
      const std::size_t first = i > before ? i - before : 0;
      const std::size_t last = std::min(i + after, count - 1);
      for (std::size_t j = first; j <= last; ++j) {
        AddShown(set.headwords[j], set.meanings[j]);
      }
      return !compact;  // compact mode shows the first match only
    }
    if (related < maxRelated) {
      const std::size_t i = set.headwords.LineAt(offset);
      AddRelated(set.headwords[i], set.meanings[i]);
      ++related;
    }
    return true;
  });
}

void WordLookup::ShowMeaning(RichTextView& view, std::string_view headword, std::string_view meaning) {
  std::string text;
  text.reserve(headword.size() + 1 + meaning.size());
  text.append(headword).push_back(' ');
  text.append(meaning);
  view.SetText(text);
  FormatTranslation(view, headword, foundLanguage_);
  if (&view == &out_.TranslationView) {
    shownHeadword_.assign(headword);
    shownLanguage_ = foundLanguage_;
  }
}

bool WordLookup::SearchWord(std::string_view word) {
  if (SearchWordIn(word, inputs_.Direction())) return true;
  if (word.find('\'') == std::string_view::npos) return false;
  return SearchWordIn(WithoutApostrophes(word), inputs_.Direction());
}

bool WordLookup::SearchWordIn(std::string_view word, LookupDirection passes) {
  out_.WordList.Clear();
  out_.TranslationView.Clear();
  shownHeadword_.clear();
  out_.RelatedList.Clear();
  out_.RelatedView.Clear();
  shownWords_.clear();
  shownMeanings_.clear();
  relatedWords_.clear();
  relatedMeanings_.clear();
  suggestions_.clear();
  shownRow_.reset();
  if (!inFallback_) lastPhrases_.reset();  // a new lookup

  if (TrimView(word).empty()) return false;

  bool found = false;
  std::size_t related = 0;  // one counter for both passes
  if (passes != LookupDirection::IdEn) {
    SearchPass(word, sets_.EnglishSet, UserWordKind::English, FoundLanguage::English, found, related);
  }
  if (!found && passes != LookupDirection::EnId) {
    SearchPass(word, sets_.IndonesianSet, UserWordKind::Indonesian, FoundLanguage::Indonesian, found,
               related);
  }

  if (!shownMeanings_.empty()) {
    // The first row equal to the word with A-Z folded; a row that differs
    // only in capitals and stands first wins.
    std::size_t row = shownWords_.size();
    for (std::size_t i = 0; i < shownWords_.size(); ++i) {
      if (EqualFoldedAZ(shownWords_[i], word)) {
        row = i;
        break;
      }
    }
    // With an exact match in the list such a row always exists.
    if (row < shownWords_.size()) {
      ShowMeaning(out_.TranslationView, word, shownMeanings_[row]);
      shownRow_ = row;
    }
  }
  if (!relatedMeanings_.empty()) {
    ShowMeaning(out_.RelatedView, relatedWords_[0], relatedMeanings_[0]);
  }

  std::string status =
      found ? (foundLanguage_ == FoundLanguage::Indonesian ? " Indonesian word" : " English word") : " ";
  const Settings& settings = inputs_.CurrentSettings();
  if (TrimView(word).size() >= 2 && inputs_.PhraseButtonDown() && !settings.CompactMode) {
    if (SearchPhrases(Trim(inputs_.WordEditText()), inputs_.Direction())) {
      status += " (" + std::to_string(out_.PhraseList.Count() / 2) + " Phrase)";
    }
  }
  out_.StatusLabel.SetText(status);
  return found;
}

void WordLookup::WordListSelected(std::size_t row) {
  if (row >= shownWords_.size()) return;
  out_.TranslationView.Clear();
  ShowMeaning(out_.TranslationView, shownWords_[row], shownMeanings_[row]);
  shownRow_ = row;
}

void WordLookup::RelatedListSelected(std::size_t row) {
  if (row >= relatedWords_.size()) return;
  out_.RelatedView.Clear();
  ShowMeaning(out_.RelatedView, relatedWords_[row], relatedMeanings_[row]);
}

bool WordLookup::RelatedListDoubleClicked(std::optional<std::size_t> row) {
  std::string text;
  if (row && *row < relatedWords_.size()) text = relatedWords_[*row];
  lastPhrases_.reset();  // PhraseList gets other rows
  return PhraseSearch(text, foundLanguage_, inputs_.Direction() == LookupDirection::IdEn, sets_.PhraseSet,
                      userDir_, out_.PhraseList);
}

}  // namespace lexra
