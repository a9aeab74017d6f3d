// Loading the base-form sources off the user-interface thread.
//
// Wiring, as the main window (app/main_window.cpp) does it: the window owns
// the loader beside its LoaderThread, declared before its WordLookup; the
// loader owns the sources:
//
//   baseForms_ = std::make_unique<BaseFormLoader>(workDir_);
//   baseForms_->Start();                          // right after the packed files' loader
//   ...
//   lookup_->SetBaseForms(&baseForms_->Sources());
//
// Both the typed lookup (FindFromEdit) and the clipboard watcher (SearchWord,
// then RunInflectionFallback) reach the sources through the same
// WordLookup, so they behave alike. Nothing has to wait: a lookup made
// before a source is published simply skips its step, and the "BaseForms"
// option is read by the lookup itself from the settings it is given.
// Destroying the window destroys the loader, which joins its thread first
// (at worst the few tens of milliseconds Hunspell takes to open its
// dictionary), so closing while loading is safe.
#pragma once

#include <atomic>
#include <filesystem>
#include <thread>
#include <utility>

#include "lookup/base_forms.h"

namespace lexra {

// What a load found.
struct BaseFormLoadResult {
  bool english = false;     // "BaseEn.dat" was read and its exception lines published
  bool lexicon = false;     // and its lemma lines too (a file that has them)
  bool indonesian = false;  // "id_ID.aff" and "id_ID.dic" were opened and published
};

// Where the two sources lie: "BaseEn.dat" in `english`, "id_ID.aff" and
// "id_ID.dic" in `hunspell`. One directory stands for both (portable mode).
struct BaseFormDirs {
  BaseFormDirs(std::filesystem::path dir) : english(dir), hunspell(std::move(dir)) {}  // NOLINT: implicit
  BaseFormDirs(std::filesystem::path englishDir, std::filesystem::path hunspellDir)
      : english(std::move(englishDir)), hunspell(std::move(hunspellDir)) {}
  std::filesystem::path english;
  std::filesystem::path hunspell;  // empty: no Indonesian stems are loaded
};

// Loads the sources from `dirs` on the calling thread and publishes each as
// soon as it is complete: first the English exceptions, then WordNet's
// lemmas (both from "BaseEn.dat", read once), then the Indonesian stems
// ("id_ID.aff", "id_ID.dic"). A missing or unreadable file leaves its slots
// empty, silently, and so does a "BaseEn.dat" without lemma lines for the
// lexicon. `cancel`, when set, is checked before each step. Call at most
// once per `sources`.
BaseFormLoadResult LoadBaseForms(BaseFormSources& sources, const BaseFormDirs& dirs,
                                 const std::atomic<bool>* cancel = nullptr);

// Runs LoadBaseForms on a thread of its own and owns the sources it fills.
class BaseFormLoader {
 public:
  explicit BaseFormLoader(BaseFormDirs dirs);
  // Asks a running load to stop before its next step and joins the thread.
  ~BaseFormLoader();
  BaseFormLoader(const BaseFormLoader&) = delete;
  BaseFormLoader& operator=(const BaseFormLoader&) = delete;

  // Starts the thread; later calls do nothing.
  void Start();
  // Blocks until the thread has ended (returns at once if never started).
  // Owner's thread only.
  void Wait();
  // True once both steps have run (whatever they found).
  bool Finished() const noexcept { return finished_.load(std::memory_order_acquire); }
  // What the load found; meaningful once Finished().
  BaseFormLoadResult Result() const noexcept {
    return {english_.load(std::memory_order_acquire), lexicon_.load(std::memory_order_acquire),
            indonesian_.load(std::memory_order_acquire)};
  }

  // The sources, for WordLookup::SetBaseForms; they live as long as the
  // loader and fill while it runs.
  const BaseFormSources& Sources() const noexcept { return sources_; }

 private:
  BaseFormSources sources_;  // declared first: destroyed after the thread is joined
  BaseFormDirs dirs_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> finished_{false};
  std::atomic<bool> english_{false};
  std::atomic<bool> lexicon_{false};
  std::atomic<bool> indonesian_{false};
  std::thread thread_;
};

}  // namespace lexra
