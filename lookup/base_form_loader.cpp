#include "lookup/base_form_loader.h"

#include <memory>
#include <utility>

#include "lookup/hunspell_stems.h"

namespace lexra {

BaseFormLoadResult LoadBaseForms(BaseFormSources& sources, const BaseFormDirs& dirs,
                                 const std::atomic<bool>* cancel) {
  auto cancelled = [cancel] { return cancel != nullptr && cancel->load(std::memory_order_relaxed); };
  BaseFormLoadResult result;
  if (cancelled()) return result;
  if (auto english = ReadEnglishExceptions(dirs.english)) {
    sources.PublishEnglish(std::make_unique<EnglishExceptions>(std::move(*english)));
    result.english = true;
  }
  if (cancelled()) return result;
  if (auto indonesian = HunspellStems::Open(dirs.hunspell / kIndonesianAffixFileName,
                                            dirs.hunspell / kIndonesianWordFileName)) {
    sources.PublishIndonesian(std::move(indonesian));
    result.indonesian = true;
  }
  return result;
}

BaseFormLoader::BaseFormLoader(BaseFormDirs dirs) : dirs_(std::move(dirs)) {}

BaseFormLoader::~BaseFormLoader() {
  cancel_.store(true, std::memory_order_relaxed);
  if (thread_.joinable()) thread_.join();
}

void BaseFormLoader::Start() {
  if (thread_.joinable() || finished_.load(std::memory_order_acquire)) return;
  thread_ = std::thread([this] {
    const BaseFormLoadResult result = LoadBaseForms(sources_, dirs_, &cancel_);
    english_.store(result.english, std::memory_order_release);
    indonesian_.store(result.indonesian, std::memory_order_release);
    finished_.store(true, std::memory_order_release);
  });
}

void BaseFormLoader::Wait() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace lexra
