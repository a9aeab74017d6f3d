// Full-mode SearchWord over a made-up 1,000,000-entry English set, beside a
// bare scan of the same headword bytes (memchr for the word's first byte,
// then memcmp): the lookup should cost at most about twice the bare scan.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "data/dictionary_set.h"
#include "lookup/memory_views.h"
#include "lookup/word_lookup.h"
#include "tools/pack/synthetic.h"

namespace {

using namespace lexra;

constexpr std::size_t kEntries = 1000000;

const DictionarySets& Sets() {
  static const std::unique_ptr<DictionarySets> sets = [] {
    auto s = std::make_unique<DictionarySets>();
    const pack::SyntheticDictionary d = pack::MakeSyntheticDictionary(kEntries, 1);
    s->EnglishSet.Publish(TextLines::FromLines(d.headwords), TextLines::FromLines(d.meanings));
    return s;
  }();
  return *sets;
}

// Words: one that is in no headword, one that many headwords contain
// ("ka" starts a common syllable), and an entry that also has related ones.
const char* const kWords[] = {"taqz", "ka", "ment"};

void BM_BareScan(benchmark::State& state) {
  const TextLines& lines = Sets().EnglishSet.headwords;
  const std::string word = kWords[state.range(0)];
  const char* const begin = lines.data();
  const char* const end = begin + lines.bytes();
  std::size_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    const char* p = begin;
    while (static_cast<std::size_t>(end - p) >= word.size()) {
      const void* found = std::memchr(p, word[0], static_cast<std::size_t>(end - p) - word.size() + 1);
      if (found == nullptr) break;
      const char* hit = static_cast<const char*>(found);
      if (std::memcmp(hit, word.data(), word.size()) == 0) ++hits;
      p = hit + 1;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetLabel(word + ", " + std::to_string(hits) + " occurrences");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * lines.bytes()));
}

void BM_SearchWordFullMode(benchmark::State& state) {
  const DictionarySets& sets = Sets();
  const std::string word = kWords[state.range(0)];
  MemoryLookupInputs inputs;
  inputs.direction = LookupDirection::EnId;
  inputs.settings.CompactMode = false;
  inputs.settings.WordsBefore = 3;
  inputs.settings.WordsAfter = 3;
  inputs.settings.MaxContainTexts = 10;
  NullListView wordList, relatedList, phraseList;
  NullRichTextView translation, relatedView;
  MemoryStatusLine status;
  // No user word files: a directory that does not exist reads as empty files.
  WordLookup lookup(sets, inputs,
                    LookupOutputs{wordList, translation, relatedList, relatedView, phraseList, status},
                    std::filesystem::temp_directory_path() / "lexra-bench-no-user-files");
  bool found = false;
  for (auto _ : state) {
    found = lookup.SearchWord(word);
    benchmark::DoNotOptimize(found);
  }
  state.SetLabel(word + (found ? ", found" : ", not found") + ", " +
                 std::to_string(lookup.ShownWords().size()) + " rows, " +
                 std::to_string(lookup.RelatedWords().size()) + " related");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sets.EnglishSet.headwords.bytes()));
}

BENCHMARK(BM_BareScan)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchWordFullMode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
