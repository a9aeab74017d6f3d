// "Did you mean" suggestions: a typed lookup that ends " not found", with
// the suggestions off and on, on the real data (Debian's FreeDict
// English-Indonesian dictionary, skipped when it is not installed) and on a
// made-up 1,000,000-entry English set. There is no index to build: the
// suggestions scan the sets as loaded.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/real_dictionary.h"
#include "data/dictionary_set.h"
#include "lookup/memory_views.h"
#include "lookup/suggestions.h"
#include "lookup/word_lookup.h"
#include "tools/pack/synthetic.h"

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

// Misspelt words, none of them a headword: real English and Indonesian
// typos for the real data, syllable soup near the made-up headwords.
const std::vector<std::string> kRealMisses = {"beutiful", "watr", "rumha",   "langauge",  "recieve",
                                              "knowlege", "makn", "sekolha", "goverment", "tomorow"};
const std::vector<std::string> kSyntheticMisses = {"kamatorq", "telapuni", "rosamiq", "bakut", "vorentalis"};

// Runs a typed lookup of each word in turn, as the window does: SearchWord,
// the inflection fallback, then (with suggestions on) the suggestions.
void RunMisses(benchmark::State& state, const DictionarySets& sets, const std::vector<std::string>& words,
               LookupDirection direction) {
  const bool suggestions = state.range(0) != 0;
  MemoryLookupInputs inputs;
  inputs.direction = direction;
  inputs.settings.WordsBefore = 3;
  inputs.settings.WordsAfter = 3;
  inputs.settings.Suggestions = suggestions;
  NullListView relatedList, phraseList;
  MemoryListView wordList;
  NullRichTextView translation, relatedView;
  MemoryStatusLine status;
  WordLookup lookup(sets, inputs,
                    LookupOutputs{wordList, translation, relatedList, relatedView, phraseList, status},
                    fs::temp_directory_path() / "lexra-bench-no-user-files");
  lookup.EnableSuggestions(true);
  // One miss per iteration, the words in turn: the time is the time per miss.
  std::size_t next = 0, shown = 0, misses = 0;
  for (auto _ : state) {
    inputs.wordEditText = words[next];
    next = (next + 1) % words.size();
    benchmark::DoNotOptimize(lookup.FindFromEdit());
    shown += lookup.Suggestions().size();
    ++misses;
  }
  state.SetLabel(std::to_string(misses ? shown / misses : 0) + " suggestions per miss");
}

void BM_RealMiss(benchmark::State& state) {
  const DictionarySets* sets = RealSets();
  if (sets == nullptr) return state.SkipWithError("dict-freedict-eng-ind is not installed");
  RunMisses(state, *sets, kRealMisses, LookupDirection::Automatic);
}

void BM_SyntheticMiss(benchmark::State& state) {
  RunMisses(state, SyntheticSets(), kSyntheticMisses, LookupDirection::EnId);
}

BENCHMARK(BM_RealMiss)->ArgName("suggestions")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyntheticMiss)->ArgName("suggestions")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
