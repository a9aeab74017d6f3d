#include "data/loader_thread.h"

#include <array>
#include <iterator>
#include <utility>

namespace lexra {

LoaderThread::LoaderThread(DictionarySets& sets, std::filesystem::path dir, std::function<void()> onFinished)
    : sets_(sets), dir_(std::move(dir)), onFinished_(std::move(onFinished)) {
  results_.reserve(std::size(kPackedFileNames));
}

LoaderThread::~LoaderThread() {
  cancel_.store(true, std::memory_order_relaxed);
  if (thread_.joinable()) thread_.join();
}

void LoaderThread::Start() {
  if (thread_.joinable() || finished_.load(std::memory_order_acquire)) return;
  thread_ = std::thread([this] { Run(); });
}

void LoaderThread::Wait() {
  if (thread_.joinable()) thread_.join();
}

std::vector<LoadResult> LoaderThread::Results() const {
  if (!Finished()) return {};
  std::lock_guard<std::mutex> lock(mutex_);
  return results_;
}

void LoaderThread::Run() noexcept {
  // Every result is built in place: a load that runs out of memory reports
  // it in its result, and nothing here needs memory of its own afterwards.
  std::array<LoadResult, std::size(kPackedFileNames)> results;
  for (std::size_t i = 0; i < results.size(); ++i) {
    LoadResult& r = results[i];
    try {
      if (cancel_.load(std::memory_order_relaxed)) {
        r = LoadResult{kPackedFileNames[i], LoadOutcome::Cancelled, "cancelled", 0};
      } else {
        r = LoadPackedDataFile(sets_, kPackedFileNames[i], dir_, &cancel_, cacheDir_);
      }
    } catch (...) {  // only an allocation can fail here
      r.name = kPackedFileNames[i];
      r.outcome = LoadOutcome::OutOfMemory;
      r.count = 0;
      try {
        r.detail = DescribeOutcome(r.outcome);
      } catch (...) {
        r.detail.clear();  // the outcome says it all
      }
    }
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Reserved by the constructor: moving the results in allocates nothing.
    for (LoadResult& r : results) results_.push_back(std::move(r));
  }
  finished_.store(true, std::memory_order_release);
  if (onFinished_) onFinished_();
}

}  // namespace lexra
