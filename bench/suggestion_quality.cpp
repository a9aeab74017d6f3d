// How well "did you mean" finds the word a typo was made from.
//
// usage: bench_suggestion_quality DATA_DIR WORD_LIST [auto|en-id|id-en] [--forms]
//
// Takes the English headwords of the packed files in DATA_DIR that the word
// list holds (one word a line, ISO-8859-1, such as SCOWL's size-10 list),
// or with --forms the words of the list that are no headwords but which a
// lookup finds (inflected forms, such as those bench/inflected_coverage.sh
// writes), makes one typo of each (a single edit, chosen by a fixed-seed generator:
// an insertion, a deletion, a substitution by a neighbouring key of a US
// keyboard, or a swap of two neighbouring letters; a typo that is itself a
// headword is made again), looks the typo up as the window does (the
// inflection fallback, the base forms when DATA_DIR has them, then the
// suggestions) and counts how often the intended word is the first
// suggestion and how often it is among the first five.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/dictionary_set.h"
#include "data/packed_file.h"
#include "lookup/base_form_loader.h"
#include "lookup/clean_input.h"
#include "lookup/memory_rich_text_view.h"
#include "lookup/memory_views.h"
#include "lookup/suggestions.h"
#include "lookup/word_lookup.h"

namespace {

using namespace lexra;

// The keys next to each letter on a US keyboard.
const char* Neighbours(char c) {
  static const char* const table[26] = {"qwsz",   "vghn", "xdfv",   "serfcx", "wsdr",   "drtgvc", "ftyhbv",
                                        "gyujnb", "ujko", "huikmn", "jiolm",  "kop",    "njk",    "bhjm",
                                        "iklp",   "ol",   "wa",     "edft",   "awedxz", "rfgy",   "yhji",
                                        "cfgb",   "qase", "zsdc",   "tghu",   "asx"};
  return c >= 'a' && c <= 'z' ? table[c - 'a'] : "e";
}

// One single-edit typo of `word` from `rng`.
std::string Typo(const std::string& word, std::mt19937& rng) {
  auto pick = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  std::string t = word;
  for (;;) {
    const std::size_t kind = pick(4);
    if (kind == 0) {  // insertion: a key next to a neighbouring letter (or the letter again)
      const std::size_t at = pick(word.size() + 1);
      const char near = word[at == word.size() ? at - 1 : at];
      const std::string keys = std::string(Neighbours(near)) + near;
      t.insert(t.begin() + static_cast<std::ptrdiff_t>(at), keys[pick(keys.size())]);
      return t;
    }
    if (kind == 1 && word.size() >= 3) {  // deletion
      t.erase(pick(word.size()), 1);
      return t;
    }
    if (kind == 2) {  // substitution by a neighbouring key
      const std::size_t at = pick(word.size());
      const std::string keys = Neighbours(word[at]);
      t[at] = keys[pick(keys.size())];
      return t;
    }
    if (kind == 3 && word.size() >= 2) {  // swap of two neighbouring, different letters
      const std::size_t at = pick(word.size() - 1);
      if (word[at] == word[at + 1]) continue;
      std::swap(t[at], t[at + 1]);
      return t;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool forms = std::erase(args, "--forms") > 0;
  if (args.size() < 2) {
    std::cerr << "usage: bench_suggestion_quality DATA_DIR WORD_LIST [auto|en-id|id-en] [--forms]\n";
    return 2;
  }
  const std::filesystem::path dir = args[0];
  const std::string mode = args.size() > 2 ? args[2] : "en-id";
  const LookupDirection direction = mode == "auto"    ? LookupDirection::Automatic
                                    : mode == "id-en" ? LookupDirection::IdEn
                                                      : LookupDirection::EnId;
  DictionarySets sets;
  for (const char* name : {kPackedFileNames[0], kPackedFileNames[1]}) {
    const LoadResult r = LoadPackedDataFile(sets, name, dir);
    if (r.outcome != LoadOutcome::Loaded) {
      std::cerr << name << ": " << DescribeOutcome(r.outcome) << "\n";
      return 1;
    }
  }
  BaseFormSources baseForms;
  LoadBaseForms(baseForms, dir);

  std::set<std::string> listed;
  {
    std::ifstream in(args[1], std::ios::binary);
    if (!in) {
      std::cerr << args[1] << ": cannot be read\n";
      return 1;
    }
    // ISO-8859-1 letters are the same bytes in Windows-1252.
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      listed.insert(line);
    }
  }
  std::set<std::string> headwords, english;
  for (const DictionarySet* set : {&sets.EnglishSet, &sets.IndonesianSet}) {
    for (std::int32_t i = 0; i < set->Count(); ++i) headwords.emplace(set->Headword(i));
  }
  if (!forms) {
    for (std::int32_t i = 0; i < sets.EnglishSet.Count(); ++i) {
      const std::string w(sets.EnglishSet.Headword(i));
      // Words a user can type and find: lower-case letters only.
      if (w.size() >= 2 && listed.count(w) != 0 && PrepareWord(w, true) == w) english.insert(w);
    }
  }

  MemoryLookupInputs inputs;
  inputs.direction = direction;
  MemoryListView wordList, relatedList, phraseList;
  MemoryRichTextView translation, relatedView;
  MemoryStatusLine status;
  WordLookup lookup(sets, inputs,
                    LookupOutputs{wordList, translation, relatedList, relatedView, phraseList, status},
                    std::filesystem::temp_directory_path() / "lexra-quality-no-user-files");
  lookup.SetBaseForms(&baseForms);
  lookup.EnableSuggestions(true);

  if (forms) {
    // The forms a typed lookup finds, though they are no headwords.
    for (const std::string& w : listed) {
      if (w.size() < 2 || headwords.count(w) != 0 || PrepareWord(w, true) != w) continue;
      inputs.wordEditText = w;
      if (lookup.FindFromEdit()) english.insert(w);
    }
  }

  std::mt19937 rng(20261213);
  std::size_t total = 0, first = 0, topFive = 0, foundOtherwise = 0, none = 0;
  const bool verbose = std::getenv("LEXRA_QUALITY_VERBOSE") != nullptr;
  for (const std::string& word : english) {
    std::string typo;
    // A typo that is a headword would simply be found; make another.
    do typo = Typo(word, rng);
    while (headwords.count(typo) != 0);
    inputs.wordEditText = typo;
    ++total;
    if (lookup.FindFromEdit()) {
      ++foundOtherwise;  // a base form of the typo was found: no suggestion shown
      if (verbose) std::cout << typo << " -> " << word << ": found as a base form\n";
      continue;
    }
    const std::vector<std::string>& s = lookup.Suggestions();
    if (s.empty()) ++none;
    // The intended word's place; past any list when it is not suggested.
    std::size_t at = kMaxSuggestions;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == word) {
        at = i;
        break;
      }
    }
    if (at == 0) ++first;
    if (at < 5) ++topFive;
    if (verbose && at != 0) {
      std::cout << typo << " -> " << word << ": " << (at < s.size() ? std::to_string(at + 1) : "-") << " [";
      for (std::size_t i = 0; i < s.size() && i < 5; ++i) std::cout << (i ? " " : "") << s[i];
      std::cout << "]\n";
    }
  }
  auto share = [total](std::size_t n) {
    return total ? 100.0 * static_cast<double>(n) / static_cast<double>(total) : 0.0;
  };
  std::printf(
      "%s, direction %s: %zu words, first %zu (%.1f%%), top five %zu (%.1f%%), "
      "found as a base form %zu, no suggestion %zu\n",
      forms ? "typos of inflected forms" : "typos of headwords", mode.c_str(), total, first, share(first), topFive,
      share(topFive), foundOtherwise, none);
  return 0;
}
