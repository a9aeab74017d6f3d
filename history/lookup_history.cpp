/*
 * Keeps the lookup list together with a cursor and an away_ flag, which between them decide which
 * entry Back and Forward give next, and a change counter for savers.
 */
#include "history/lookup_history.h"

#include <utility>

#include "data/charset.h"

namespace lexra {

std::string_view DirectionName(LookupDirection direction) noexcept {
  switch (direction) {
    case LookupDirection::EnId:
      return "en-id";
    case LookupDirection::IdEn:
      return "id-en";
    case LookupDirection::Automatic:
      break;
  }
  return "auto";
}

std::optional<LookupDirection> DirectionOfName(std::string_view name) noexcept {
  if (name == "auto") return LookupDirection::Automatic;
  if (name == "en-id") return LookupDirection::EnId;
  if (name == "id-en") return LookupDirection::IdEn;
  return std::nullopt;
}

LookupHistory::LookupHistory(std::vector<HistoryEntry> entries) : entries_(std::move(entries)) {
  if (entries_.size() > kHistoryLimit) {
    // Keeps only the newest kHistoryLimit entries: with 1200 loaded, the first 200 are erased.
    entries_.erase(entries_.begin(), entries_.end() - static_cast<std::ptrdiff_t>(kHistoryLimit));
  }
  cursor_ = entries_.empty() ? 0 : entries_.size() - 1;
  // A loaded history starts away, so the first Back gives the newest entry itself rather than the
  // one before it.
  away_ = !entries_.empty();
}

bool LookupHistory::Record(std::string_view text, LookupDirection direction, std::int64_t time) {
  const std::string_view trimmed = TrimView(text);
  if (trimmed.empty()) return false;
  // A repeat of the newest entry only returns the cursor to it and clears away_. changes_ stays
  // the same because the entries are unchanged.
  if (!entries_.empty() && entries_.back().direction == direction &&
      EqualFoldedAZ(TrimView(entries_.back().text), trimmed)) {
    cursor_ = entries_.size() - 1;
    away_ = false;
    return false;
  }
  entries_.push_back(HistoryEntry{std::string(trimmed), direction, time});
  // A single push can exceed the limit by at most one, so erasing one oldest entry keeps the size
  // at kHistoryLimit.
  if (entries_.size() > kHistoryLimit) entries_.erase(entries_.begin());
  cursor_ = entries_.size() - 1;
  away_ = false;
  ++changes_;
  return true;
}

// While away, Back is possible even at index 0, because it gives that entry itself.
bool LookupHistory::CanGoBack() const noexcept { return !entries_.empty() && (away_ || cursor_ > 0); }

bool LookupHistory::CanGoForward() const noexcept {
  return !entries_.empty() && cursor_ + 1 < entries_.size();
}

std::optional<HistoryEntry> LookupHistory::Back() {
  if (!CanGoBack()) return std::nullopt;
  // When away, the cursor's own entry is given and the cursor does not move.
  if (!away_) --cursor_;
  away_ = false;
  return entries_[cursor_];
}

std::optional<HistoryEntry> LookupHistory::Forward() {
  if (!CanGoForward()) return std::nullopt;
  ++cursor_;
  away_ = false;
  return entries_[cursor_];
}

std::optional<HistoryEntry> LookupHistory::GoTo(std::size_t index) {
  if (index >= entries_.size()) return std::nullopt;
  cursor_ = index;
  away_ = false;
  return entries_[cursor_];
}

void LookupHistory::Clear() noexcept {
  if (!entries_.empty()) ++changes_;
  entries_.clear();
  cursor_ = 0;
  away_ = false;
}

std::vector<std::size_t> LookupHistory::Recent(std::size_t count) const {
  std::vector<std::size_t> out;
  // Walks from newest to oldest, keeping the first index of each folded text. For example, entries
  // a, B, b give [2, 0], since B folds equal to b.
  for (std::size_t i = entries_.size(); i-- > 0 && out.size() < count;) {
    bool seen = false;
    for (const std::size_t j : out) {
      if (EqualFoldedAZ(entries_[j].text, entries_[i].text)) {
        seen = true;
        break;
      }
    }
    if (!seen) out.push_back(i);
  }
  return out;
}

}  // namespace lexra
