// "Did you mean" suggestions: a typed lookup that ends " not found", with
// the suggestions off and on, on the real data (Debian's FreeDict
// English-Indonesian dictionary, skipped when it is not installed) and on a
// made-up 1,000,000-entry English set, with WordNet's lemmas and exception
// lists loaded as the window loads them (when wordnet-base is installed),
// so that a miss also runs the regular English step and considers the
// inflected forms of the headwords. The headwords are scanned as loaded;
// the only table, the inflected forms, is built by the first miss: the
// BM_FormTable benchmarks time that build alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/real_dictionary.h"
#include "data/dictionary_set.h"
#include "lookup/base_forms.h"
#include "lookup/english_inflections.h"
#include "lookup/memory_views.h"
#include "lookup/suggestions.h"
#include "lookup/word_lookup.h"
#include "tools/pack/synthetic.h"
#include "tools/pack/wordnet_exceptions.h"

namespace {

using namespace lexra;
using lexra::bench::RealSets;
namespace fs = std::filesystem;

constexpr std::size_t kSyntheticEntries = 1000000;

const DictionarySets& SyntheticSets() {
  static const std::unique_ptr<DictionarySets> sets = [] {
    auto s = std::make_unique<DictionarySets>();
    const pack::SyntheticDictionary d = pack::MakeSyntheticDictionary(kSyntheticEntries, 1);
    s->EnglishSet.Publish(TextLines::FromLines(d.headwords), TextLines::FromLines(d.meanings));
    return s;
  }();
  return *sets;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The English base-form data lexra-pack writes into "BaseEn.dat", made from
// WordNet in memory and published; nothing when WordNet is not installed.
const BaseFormSources& WordNetSources() {
  static const std::unique_ptr<BaseFormSources> sources = [] {
    auto s = std::make_unique<BaseFormSources>();
    const fs::path dir = "/usr/share/wordnet";
    std::vector<std::string> lists, indexes;
    for (const char* name : pack::kWordNetExceptionFiles) lists.push_back(ReadText(dir / name));
    for (const char* name : pack::kWordNetIndexFiles) indexes.push_back(ReadText(dir / name));
    std::size_t forms = 0, lemmas = 0;
    const std::string text = pack::BuildEnglishBaseForms({lists.begin(), lists.end()}, "", forms) +
                             pack::BuildEnglishLemmas({indexes.begin(), indexes.end()}, lemmas);
    s->PublishEnglish(std::make_unique<EnglishExceptions>(EnglishExceptions::Parse(text)));
    auto lexicon = std::make_unique<EnglishLexicon>(EnglishLexicon::Parse(text));
    if (lexicon->size() > 0) s->PublishEnglishLexicon(std::move(lexicon));
    return s;
  }();
  return *sources;
}

// Misspelt words, none of them a headword: real English and Indonesian
// typos for the real data, syllable soup near the made-up headwords.
const std::vector<std::string> kRealMisses = {"beutiful", "watr", "rumha",   "langauge",  "recieve",
                                              "knowlege", "makn", "sekolha", "goverment", "tomorow"};
const std::vector<std::string> kSyntheticMisses = {"kamatorq", "telapuni", "rosamiq", "bakut", "vorentalis"};

// Runs a typed lookup of each word in turn, as the window does: SearchWord,
// the inflection fallback, the base-form steps, then (with suggestions on)
// the suggestions. range(0): 0 suggestions off, 1 on, 2 on and every miss
// the first of a new lookup, so that it builds the table of inflected
// forms (the first miss after the program started).
void RunMisses(benchmark::State& state, const DictionarySets& sets, const std::vector<std::string>& words,
               LookupDirection direction) {
  const bool suggestions = state.range(0) != 0;
  const bool first = state.range(0) == 2;
  MemoryLookupInputs inputs;
  inputs.direction = direction;
  inputs.settings.WordsBefore = 3;
  inputs.settings.WordsAfter = 3;
  inputs.settings.Suggestions = suggestions;
  NullListView relatedList, phraseList;
  MemoryListView wordList;
  NullRichTextView translation, relatedView;
  MemoryStatusLine status;
  auto makeLookup = [&] {
    auto lookup = std::make_unique<WordLookup>(
        sets, inputs, LookupOutputs{wordList, translation, relatedList, relatedView, phraseList, status},
        fs::temp_directory_path() / "lexra-bench-no-user-files");
    lookup->EnableSuggestions(true);
    lookup->SetBaseForms(&WordNetSources());
    return lookup;
  };
  std::unique_ptr<WordLookup> lookup = makeLookup();
  // Unless every miss is a first one, the first miss builds the table beforehand.
  inputs.wordEditText = words.front();
  if (!first) lookup->FindFromEdit();
  // One miss per iteration, the words in turn: the time is the time per miss.
  std::size_t next = 0, shown = 0, misses = 0;
  for (auto _ : state) {
    if (first) {
      state.PauseTiming();
      lookup = makeLookup();
      state.ResumeTiming();
    }
    inputs.wordEditText = words[next];
    next = (next + 1) % words.size();
    benchmark::DoNotOptimize(lookup->FindFromEdit());
    shown += lookup->Suggestions().size();
    ++misses;
  }
  state.SetLabel(std::to_string(misses ? shown / misses : 0) + " suggestions per miss" +
                 (first ? ", each the first" : "") + (WordNetSources().Lexicon() ? "" : ", WordNet not installed"));
}

// The build of the inflected forms of every headword, which the first miss
// of a lookup runs.
void FormTable(benchmark::State& state, const DictionarySet& set) {
  const EnglishLexicon* lexicon = WordNetSources().Lexicon();
  if (lexicon == nullptr) return state.SkipWithError("wordnet-base is not installed");
  std::size_t forms = 0;
  for (auto _ : state) {
    const InflectedFormTable table = InflectedFormTable::Build(set, *lexicon);
    forms = table.size();
    benchmark::DoNotOptimize(forms);
  }
  state.SetLabel(std::to_string(forms) + " forms");
}

void BM_RealFormTable(benchmark::State& state) {
  const DictionarySets* sets = RealSets();
  if (sets == nullptr) return state.SkipWithError("dict-freedict-eng-ind is not installed");
  FormTable(state, sets->EnglishSet);
}

void BM_SyntheticFormTable(benchmark::State& state) { FormTable(state, SyntheticSets().EnglishSet); }

void BM_RealMiss(benchmark::State& state) {
  const DictionarySets* sets = RealSets();
  if (sets == nullptr) return state.SkipWithError("dict-freedict-eng-ind is not installed");
  RunMisses(state, *sets, kRealMisses, LookupDirection::Automatic);
}

void BM_SyntheticMiss(benchmark::State& state) {
  RunMisses(state, SyntheticSets(), kSyntheticMisses, LookupDirection::EnId);
}

BENCHMARK(BM_RealMiss)->ArgName("suggestions")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyntheticMiss)->ArgName("suggestions")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealFormTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyntheticFormTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
