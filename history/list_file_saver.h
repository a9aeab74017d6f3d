// Writes the history's and the study list's files on a thread of its own,
// so that the flush to disk (milliseconds, more on a busy disk) never holds
// up the window. The caller hands over each file's whole new text; a text
// handed over while an older one of the same file still waits replaces it,
// so a burst of changes writes the newest text once.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "data/file_locations.h"

namespace lexra {

class ListFileSaver {
 public:
  // `onFailure(name, why)` runs on the saver's thread after a write that
  // failed (the old file is then untouched).
  using Failure = std::function<void(const std::string& name, std::error_code why)>;

  ListFileSaver(std::filesystem::path dir, MissingDirectory missing, Failure onFailure = {});
  // Writes what still waits, then ends the thread.
  ~ListFileSaver();
  ListFileSaver(const ListFileSaver&) = delete;
  ListFileSaver& operator=(const ListFileSaver&) = delete;

  // Has `text` written as the file `name` (SaveListFile: atomically, the
  // directory made when asked).
  void Save(const std::string& name, std::string text);
  // Waits until everything handed over so far is written.
  void Flush();
  // Files written so far.
  std::uint64_t Writes() const;

 private:
  void Run();

  const std::filesystem::path dir_;
  const MissingDirectory missing_;
  const Failure onFailure_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::map<std::string, std::string> pending_;  // by file name
  bool writing_ = false;
  bool stop_ = false;
  std::uint64_t writes_ = 0;
  std::thread thread_;  // last: it starts once the rest is ready
};

}  // namespace lexra
