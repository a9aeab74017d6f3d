// The base-form steps on the real data (Debian's FreeDict English-Indonesian
// dictionary, WordNet's exception lists and lemmas, Hunspell's Indonesian
// dictionary): a typed lookup that ends " not found", with the steps off
// and on, and the time the background load spends on the sources. Each
// benchmark is skipped when its data is not installed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "bench/real_dictionary.h"
#include "data/dictionary_set.h"
#include "lookup/base_form_loader.h"
#include "lookup/english_inflections.h"
#include "lookup/hunspell_stems.h"
#include "lookup/memory_views.h"
#include "lookup/word_lookup.h"
#include "tools/pack/wordnet_exceptions.h"

namespace {

using namespace lexra;
using lexra::bench::RealSets;
namespace fs = std::filesystem;

const fs::path kWordNetDir = "/usr/share/wordnet";
const fs::path kHunspellDir = "/usr/share/hunspell";

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A run directory holding "BaseEn.dat" (made from WordNet as lexra-pack
// makes it: the exception lists, then the lemmas of the index files) and
// Hunspell's "id_ID.aff" and "id_ID.dic"; empty path when a source is
// missing.
const fs::path& RunDir() {
  static const fs::path dir = []() -> fs::path {
    std::vector<std::string> texts, indexes;
    for (const char* name : pack::kWordNetExceptionFiles) texts.push_back(ReadText(kWordNetDir / name));
    for (const char* name : pack::kWordNetIndexFiles) indexes.push_back(ReadText(kWordNetDir / name));
    if (texts[0].empty()) return {};
    std::error_code ec;
    const fs::path d = fs::temp_directory_path() / "lexra-bench-base-forms";
    fs::create_directories(d, ec);
    std::size_t forms = 0, lemmas = 0;
    std::ofstream(d / "BaseEn.dat", std::ios::binary)
        << pack::BuildEnglishBaseForms({texts.begin(), texts.end()}, pack::WordNetNotice(), forms)
        << pack::BuildEnglishLemmas({indexes.begin(), indexes.end()}, lemmas);
    for (const char* name : {"id_ID.aff", "id_ID.dic"}) {
      fs::copy_file(kHunspellDir / name, d / name, fs::copy_options::overwrite_existing, ec);
      if (ec) return {};
    }
    return d;
  }();
  return dir;
}

// Words no step finds: one no source knows, and affixed Indonesian words
// whose Hunspell stems ("semrawut", "tanggungjawab", "ejawantah") are not in
// the dictionary either.
const char* const kWords[] = {"qzxqzx", "kesemrawutannya", "pertanggungjawabannya", "mengejawantahkan"};

// FindFromEdit of a word that ends " not found": SearchWord, the ten
// English rules, then (range(1) == 1) the base-form steps.
void BM_NotFoundLookup(benchmark::State& state) {
  const DictionarySets* sets = RealSets();
  if (sets == nullptr || RunDir().empty()) {
    state.SkipWithError("FreeDict, WordNet or Hunspell data not installed");
    return;
  }
  static BaseFormSources sources;
  static const BaseFormLoadResult loaded = LoadBaseForms(sources, RunDir());
  if (!loaded.english || !loaded.indonesian) {
    state.SkipWithError("base-form sources did not load");
    return;
  }
  MemoryLookupInputs inputs;
  inputs.wordEditText = kWords[state.range(0)];
  inputs.settings.BaseForms = state.range(1) != 0;
  NullListView wordList, relatedList, phraseList;
  NullRichTextView translation, relatedView;
  MemoryStatusLine status;
  WordLookup lookup(*sets, inputs,
                    LookupOutputs{wordList, translation, relatedList, relatedView, phraseList, status},
                    fs::temp_directory_path() / "lexra-bench-no-user-files");
  lookup.SetBaseForms(&sources);
  bool found = false;
  for (auto _ : state) {
    found = lookup.FindFromEdit();
    benchmark::DoNotOptimize(found);
  }
  state.SetLabel(inputs.wordEditText + (inputs.settings.BaseForms ? ", steps on" : ", steps off") +
                 (found ? ", FOUND" : "") + "," + status.Text());
}

// The loading steps the background load adds, separately and together:
// reading "BaseEn.dat" with its exception lines, parsing its lemma lines,
// opening Hunspell.
void BM_LoadEnglishExceptions(benchmark::State& state) {
  if (RunDir().empty()) {
    state.SkipWithError("WordNet data not installed");
    return;
  }
  std::size_t forms = 0;
  for (auto _ : state) {
    auto english = ReadEnglishExceptions(RunDir());
    forms = english ? english->size() : 0;
    benchmark::DoNotOptimize(forms);
  }
  state.SetLabel(std::to_string(forms) + " forms");
}

void BM_ParseEnglishLexicon(benchmark::State& state) {
  if (RunDir().empty()) {
    state.SkipWithError("WordNet data not installed");
    return;
  }
  const std::string text = ReadText(RunDir() / "BaseEn.dat");
  std::size_t lemmas = 0;
  for (auto _ : state) {
    const EnglishLexicon lexicon = EnglishLexicon::Parse(text);
    lemmas = lexicon.size();
    benchmark::DoNotOptimize(lemmas);
  }
  state.SetLabel(std::to_string(lemmas) + " lemmas");
}

void BM_OpenHunspellStems(benchmark::State& state) {
  if (RunDir().empty() || !HunspellStems::Available()) {
    state.SkipWithError("Hunspell or its Indonesian dictionary not installed");
    return;
  }
  for (auto _ : state) {
    auto stems = HunspellStems::Open(RunDir() / "id_ID.aff", RunDir() / "id_ID.dic");
    benchmark::DoNotOptimize(stems.get());
  }
}

void BM_LoadBaseForms(benchmark::State& state) {
  if (RunDir().empty()) {
    state.SkipWithError("WordNet or Hunspell data not installed");
    return;
  }
  for (auto _ : state) {
    BaseFormSources sources;
    const BaseFormLoadResult result = LoadBaseForms(sources, RunDir());
    benchmark::DoNotOptimize(result);
  }
}

BENCHMARK(BM_NotFoundLookup)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadEnglishExceptions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseEnglishLexicon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenHunspellStems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBaseForms)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
