/*
 * LoadBaseForms reads BaseEn.dat once and publishes three sources in turn: the English exceptions,
 * the lexicon parsed from the same text, and the Indonesian Hunspell stems. It checks the cancel
 * flag between steps. BaseFormLoader runs it on one thread and stores the three result flags with
 * release ordering. finished_ is set last, so a caller that sees Finished() true with acquire
 * ordering also sees those flags.
 */
#include "lookup/base_form_loader.h"

#include <memory>
#include <new>
#include <string>
#include <utility>

#include "data/file_io.h"
#include "lookup/english_inflections.h"
#include "lookup/hunspell_stems.h"

namespace lexra {

BaseFormLoadResult LoadBaseForms(BaseFormSources& sources, const BaseFormDirs& dirs,
                                 const std::atomic<bool>* cancel) {
  auto cancelled = [cancel] { return cancel != nullptr && cancel->load(std::memory_order_relaxed); };
  BaseFormLoadResult result;
  if (cancelled()) return result;
  std::string text;
  if (ReadWholeFile(dirs.english / kEnglishBaseFormsFileName, text) == ReadOutcome::Read) {
    try {
      sources.PublishEnglish(std::make_unique<EnglishExceptions>(EnglishExceptions::Parse(text)));
      result.english = true;
      if (cancelled()) return result;
      // A file written before it held lemma lines has none: the regular step stays off.
      auto lexicon = std::make_unique<EnglishLexicon>(EnglishLexicon::Parse(std::move(text)));
      if (lexicon->size() > 0) {
        sources.PublishEnglishLexicon(std::move(lexicon));
        result.lexicon = true;
      }
    } catch (const std::bad_alloc&) {
      // What was published stays; the rest is left out, as for a missing file.
    }
  }
  // An empty hunspell directory skips the Indonesian step.
  if (cancelled() || dirs.hunspell.empty()) return result;
  if (auto indonesian = HunspellStems::Open(dirs.hunspell / kIndonesianAffixFileName,
                                            dirs.hunspell / kIndonesianWordFileName)) {
    sources.PublishIndonesian(std::move(indonesian));
    result.indonesian = true;
  }
  return result;
}

BaseFormLoader::BaseFormLoader(BaseFormDirs dirs) : dirs_(std::move(dirs)) {}

BaseFormLoader::~BaseFormLoader() {
  // Cancel is set before the join, so a running load stops at its next check.
  cancel_.store(true, std::memory_order_relaxed);
  if (thread_.joinable()) thread_.join();
}

void BaseFormLoader::Start() {
  // Start does nothing while the thread is running or once it has finished. After Wait joins the
  // thread, finished_ is true, so the load is never started a second time.
  if (thread_.joinable() || finished_.load(std::memory_order_acquire)) return;
  thread_ = std::thread([this] {
    const BaseFormLoadResult result = LoadBaseForms(sources_, dirs_, &cancel_);
    english_.store(result.english, std::memory_order_release);
    lexicon_.store(result.lexicon, std::memory_order_release);
    indonesian_.store(result.indonesian, std::memory_order_release);
    // Stored after the three flags so that a reader of Finished() sees them set.
    finished_.store(true, std::memory_order_release);
  });
}

void BaseFormLoader::Wait() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace lexra
