/*
 * A single worker thread takes the pending texts, one per file name, and writes each through
 * SaveListFile with the mutex released. Save therefore only stores the text under the lock and
 * wakes the thread. writing_ covers the gap between taking a text out and finishing its write, so
 * Flush waits until the map is empty and no write is in flight.
 */
#include "history/list_file_saver.h"

#include <utility>

#include "history/history_files.h"

namespace lexra {

ListFileSaver::ListFileSaver(std::filesystem::path dir, MissingDirectory missing, Failure onFailure)
    : dir_(std::move(dir)), missing_(missing), onFailure_(std::move(onFailure)), thread_([this] { Run(); }) {}

ListFileSaver::~ListFileSaver() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void ListFileSaver::Save(const std::string& name, std::string text) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_[name] = std::move(text);
  }
  wake_.notify_one();
}

void ListFileSaver::Flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return pending_.empty() && !writing_; });
}

std::uint64_t ListFileSaver::Writes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return writes_;
}

void ListFileSaver::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !pending_.empty(); });
    // On stop the loop still drains every pending text before returning, so the destructor's join
    // waits for those writes.
    if (pending_.empty()) {
      if (stop_) return;
      continue;
    }
    auto next = pending_.extract(pending_.begin());
    writing_ = true;
    lock.unlock();
    std::error_code why;
    const bool saved = SaveListFile(dir_, next.key(), next.mapped(), missing_, why);
    if (!saved && onFailure_) onFailure_(next.key(), why);
    lock.lock();
    writing_ = false;
    if (saved) ++writes_;
    if (pending_.empty()) idle_.notify_all();
  }
}

}  // namespace lexra
