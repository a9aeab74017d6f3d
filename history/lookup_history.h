// The history of lookups: every lookup that found something, newest last,
// with a cursor that Back and Forward move through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/lookup_direction.h"

namespace lexra {

// The most entries the history keeps; the oldest go first.
inline constexpr std::size_t kHistoryLimit = 1000;
// The most words the word box's list of recent words offers.
inline constexpr std::size_t kRecentWordsShown = 15;

struct HistoryEntry {
  std::string text;  // the looked-up text as WordEdit held it (Windows-1252)
  LookupDirection direction = LookupDirection::Automatic;
  std::int64_t time = 0;  // seconds since 1970-01-01 UTC
  bool operator==(const HistoryEntry&) const = default;
};

// The words' directions as the files and lexra-lookup write them:
// "auto", "en-id", "id-en".
std::string_view DirectionName(LookupDirection direction) noexcept;
std::optional<LookupDirection> DirectionOfName(std::string_view name) noexcept;

// The rules:
// - Record adds a found lookup at the end, unless its text (trimmed, A-Z
//   folded) and direction equal those of the newest entry; a blank text is
//   never added. Beyond kHistoryLimit the oldest entry goes.
// - After Record the cursor is on the new (or repeated) newest entry.
// - Back and Forward move the cursor one entry and give that entry, for the
//   window to look up again without recording it; at either end they give
//   nothing and the cursor stays.
// - A lookup that found nothing (Left) leaves the cursor where it was, but
//   the window no longer shows its entry: Back then gives that entry itself,
//   Forward the one after it. A history just loaded is in this state too,
//   with the cursor on its newest entry.
// Nothing here reads the clock or a file: the caller passes the time.
class LookupHistory {
 public:
  LookupHistory() = default;
  // The entries of a file, oldest first; only the newest kHistoryLimit are
  // kept.
  explicit LookupHistory(std::vector<HistoryEntry> entries);

  // Returns whether an entry was added.
  bool Record(std::string_view text, LookupDirection direction, std::int64_t time);
  // The window shows something that is not the cursor's entry (a miss).
  void Left() noexcept { away_ = !entries_.empty(); }
  std::optional<HistoryEntry> Back();
  std::optional<HistoryEntry> Forward();
  bool CanGoBack() const noexcept;
  bool CanGoForward() const noexcept;
  // Moves the cursor to entry `index` (a word picked from the recent list)
  // and gives it; nothing when out of range.
  std::optional<HistoryEntry> GoTo(std::size_t index);
  void Clear() noexcept;

  const std::vector<HistoryEntry>& Entries() const noexcept { return entries_; }
  std::size_t Size() const noexcept { return entries_.size(); }
  bool Empty() const noexcept { return entries_.empty(); }
  // The cursor's entry (0 when the history is empty).
  std::size_t Cursor() const noexcept { return cursor_; }
  // Whether the window shows something other than the cursor's entry.
  bool Away() const noexcept { return away_; }
  // The newest `count` entries with distinct texts (A-Z folded), newest
  // first, as indexes into Entries().
  std::vector<std::size_t> Recent(std::size_t count = kRecentWordsShown) const;
  // Counts every change of the entries (not of the cursor), so a saver can
  // tell whether there is something new to write.
  std::uint64_t Changes() const noexcept { return changes_; }

 private:
  std::vector<HistoryEntry> entries_;
  std::size_t cursor_ = 0;
  bool away_ = false;
  std::uint64_t changes_ = 0;
};

}  // namespace lexra
