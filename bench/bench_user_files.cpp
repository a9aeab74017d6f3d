// One lookup as the main window runs it (FindFromEdit), with user word files
// of 100,000 lines of each kind, the phrase panel shown and the English
// base-form fallback, beside the plain lookup of the same word (no user
// files, phrases hidden) over the same dictionaries. The user files are
// read and indexed at every search, and the phrases are searched once per
// lookup however many base forms the fallback tries.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/dictionary_set.h"
#include "lookup/memory_views.h"
#include "lookup/word_lookup.h"
#include "tools/pack/packed_writer.h"
#include "tools/pack/synthetic.h"

namespace {

using namespace lexra;
namespace fs = std::filesystem;

constexpr std::size_t kUserLines = 100000;
constexpr std::size_t kSetEntries = 100000;

// Drops the entries that would end the fallback early or make it moot.
void Publish(DictionarySet& set, pack::SyntheticDictionary d, bool withRun) {
  for (std::size_t i = 0; i < d.headwords.size(); ++i) {
    if (d.headwords[i] == "running" || d.headwords[i] == "run" || d.headwords[i].starts_with("stop")) {
      d.headwords[i] = "x" + d.headwords[i];
    }
  }
  if (withRun) {
    d.headwords.insert(d.headwords.begin() + static_cast<std::ptrdiff_t>(d.headwords.size() / 2), "run");
    d.meanings.insert(d.meanings.begin() + static_cast<std::ptrdiff_t>(d.meanings.size() / 2), "kkt lari");
  }
  set.Publish(TextLines::FromLines(d.headwords), TextLines::FromLines(d.meanings));
}

const DictionarySets& Sets() {
  static const std::unique_ptr<DictionarySets> sets = [] {
    auto s = std::make_unique<DictionarySets>();
    Publish(s->EnglishSet, pack::MakeSyntheticDictionary(kSetEntries, 1), true);
    Publish(s->IndonesianSet, pack::MakeSyntheticDictionary(kSetEntries, 2), false);
    Publish(s->PhraseSet, pack::MakeSyntheticDictionary(kSetEntries / 4, 3), false);
    return s;
  }();
  return *sets;
}

std::string UserFile(std::uint32_t seed, bool phrases) {
  const pack::SyntheticDictionary d = pack::MakeSyntheticDictionary(kUserLines, seed);
  std::string text;
  for (std::size_t i = 0; i < d.headwords.size(); ++i) {
    std::string name = d.headwords[i];
    if (name == "running" || name == "run" || name.starts_with("stop")) name = "x" + name;
    if (phrases) {
      // Indonesian phrase = English phrase; every 50th mentions "running".
      text += name + " " + d.headwords[(i * 7919) % d.headwords.size()] + "=" +
              (i % 50 == 0 ? "keep running " : "the ") + d.meanings[i].substr(d.meanings[i].find(' ') + 1);
    } else {
      text += name + "=" + d.meanings[i];
    }
    text += "\r\n";
  }
  return text;
}

const fs::path& UserDir() {
  static const fs::path dir = [] {
    const fs::path d = fs::temp_directory_path() / "lexra_bench_user_files_100000";
    fs::create_directories(d);
    pack::WriteBinaryFile(d / "Lexra_en.dat", UserFile(11, false));
    pack::WriteBinaryFile(d / "Lexra_id.dat", UserFile(12, false));
    pack::WriteBinaryFile(d / "Lexra_phrase.dat", UserFile(13, true));
    return d;
  }();
  return dir;
}

const char* const kWords[] = {"running", "stoppings"};

void RunLookup(benchmark::State& state, bool withUserFilesAndPhrases) {
  const DictionarySets& sets = Sets();
  MemoryLookupInputs inputs;
  inputs.direction = LookupDirection::Automatic;
  inputs.settings.WordsBefore = 3;
  inputs.settings.WordsAfter = 3;
  inputs.phraseButtonDown = withUserFilesAndPhrases;
  inputs.wordEditText = kWords[state.range(0)];
  NullListView wordList, relatedList;
  MemoryListView phraseList;
  NullRichTextView translation, relatedView;
  MemoryStatusLine status;
  const fs::path dir =
      withUserFilesAndPhrases ? UserDir() : fs::temp_directory_path() / "lexra-bench-no-user-files";
  WordLookup lookup(sets, inputs,
                    LookupOutputs{wordList, translation, relatedList, relatedView, phraseList, status}, dir);
  for (auto _ : state) benchmark::DoNotOptimize(lookup.FindFromEdit());
  state.SetLabel(inputs.wordEditText + ":" + status.Text() + ", " + std::to_string(phraseList.Count() / 2) +
                 " phrases");
}

void BM_FindFromEdit_Plain(benchmark::State& state) { RunLookup(state, false); }
void BM_FindFromEdit_UserFilesPhrasesFallback(benchmark::State& state) { RunLookup(state, true); }

BENCHMARK(BM_FindFromEdit_Plain)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindFromEdit_UserFilesPhrasesFallback)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
