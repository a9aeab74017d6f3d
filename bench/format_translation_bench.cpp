// Formatting runs on every lookup and on every row the user selects, so it
// must stay well below a frame even for long meanings.
#include <benchmark/benchmark.h>

#include <string>

#include "lookup/format_translation.h"
#include "lookup/formatting_whole_word.h"
#include "lookup/memory_rich_text_view.h"

namespace {

// A meaning shaped like the dictionary's: labels, notes and inflected forms,
// repeated `repeats` times after the headword.
std::string MeaningText(int repeats) {
  std::string text = "run";
  for (int i = 0; i < repeats; ++i) {
    text += " kki 1 berlari; running lari; runs, (Sl) kabur, kkt menjalankan, j. -ries; kb lari, Inf r.";
  }
  return text;
}

void BM_FormatTranslation(benchmark::State& state) {
  const std::string text = MeaningText(static_cast<int>(state.range(0)));
  const auto language = static_cast<lexra::FoundLanguage>(state.range(1));
  lexra::MemoryRichTextView view;
  view.SetText(text);
  for (auto _ : state) {
    lexra::FormatTranslation(view, "run", language);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_FormatTranslation)->ArgsProduct({{1, 10, 100}, {0, 1}});

void BM_FindFormattingWholeWord_Miss(benchmark::State& state) {
  const std::string text = MeaningText(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(lexra::FindFormattingWholeWord(text, "ksamb", 0));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_FindFormattingWholeWord_Miss)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
