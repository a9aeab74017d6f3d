// `LoaderThread`: loads the three packed dictionaries in the background.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "data/dictionary_set.h"
#include "data/packed_file.h"

namespace lexra {

// Loads "DataEn.dat", "DataId.dat" and "DataPr.dat" from `dir`, in this
// order, on one background thread, each with LoadPackedDataFile: a set is
// published (its `count` stored last) once both its lists are complete, so
// lookups on other threads may scan the sets at any time and see each one
// whole or not at all. A file that fails (missing, corrupt, not enough
// memory) leaves its set at count 0 and the next file still loads; nothing
// the loader meets escapes the thread.
//
// Contract: the sets must outlive the LoaderThread. Start, Wait and the
// destructor belong to the owner's thread; Finished and Results may be
// called from any thread.
class LoaderThread {
 public:
  // `onFinished`, if given, runs on the loader thread once all three
  // results are stored (Finished() is already true then); it must not call
  // Wait() and must not throw.
  LoaderThread(DictionarySets& sets, std::filesystem::path dir, std::function<void()> onFinished = {});
  // Asks a running load to stop (the flag is checked between chunks; the
  // set being loaded stays at count 0) and joins the thread, so destroying
  // the loader while it loads is safe.
  ~LoaderThread();
  LoaderThread(const LoaderThread&) = delete;
  LoaderThread& operator=(const LoaderThread&) = delete;

  // Reads the files through their decoded-data caches in `cacheDir`
  // (FileLocations::cacheDir; see LoadPackedDataFile). Before Start only.
  void SetCacheDir(std::filesystem::path cacheDir) { cacheDir_ = std::move(cacheDir); }

  // Starts the thread; later calls do nothing.
  void Start();
  // True once the results of all three files are stored.
  bool Finished() const noexcept { return finished_.load(std::memory_order_acquire); }
  // Blocks until the thread has ended (returns at once if never started).
  // Owner's thread only.
  void Wait();
  // One result per file in load order, once Finished(); empty before.
  std::vector<LoadResult> Results() const;

 private:
  void Run() noexcept;

  DictionarySets& sets_;
  std::filesystem::path dir_;
  std::filesystem::path cacheDir_;
  std::function<void()> onFinished_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> finished_{false};
  mutable std::mutex mutex_;
  std::vector<LoadResult> results_;
  std::thread thread_;
};

}  // namespace lexra
