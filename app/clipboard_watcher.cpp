/*
 * Decides when a copied text, a settled selection or the global shortcut leads to a lookup, and
 * hands each candidate to Consider. Consider filters it against the last looked-up text and drives
 * the host's search. Change reports mark the cached clipboard text stale and ask the host for one
 * CheckNow. Selections wait for a gesture's release or a settle timer. A waiting shortcut press is
 * retried on each change report.
 */
#include "app/clipboard_watcher.h"

#include <utility>

#include "data/charset.h"
#include "lookup/clean_input.h"

namespace lexra {

ClipboardWatcher::ClipboardWatcher(ClipboardReader& reader, ClipboardWatcherHost& host,
                                   ClipboardReader* selection)
    : reader_(reader), host_(host), selection_(selection) {}

void ClipboardWatcher::ClipboardChanged() {
  // A shortcut press waiting for a reader goes on here, since a change report is how the end of a
  // fetch arrives.
  ResolveHotKey();
  stale_ = true;
  superseded_ = false;
  // checkPending_ folds a burst of reports into one scheduled check and is cleared only in
  // CheckNow.
  if (!checkPending_ && host_.MonitoringOn()) {
    checkPending_ = true;
    host_.ScheduleCheck();
  }
}

void ClipboardWatcher::CheckNow() {
  checkPending_ = false;
  Tick();
}

void ClipboardWatcher::Tick() {
  if (!host_.MonitoringOn()) {
    wasMonitoring_ = false;
    return;
  }
  // Rereads after a reported change, on the first tick since monitoring came on, and on every tick
  // for a reader that reports no changes. Otherwise text_ is reused, which avoids a blocking read.
  if (stale_ || !wasMonitoring_ || !reader_.ReportsChanges()) {
    std::string text = reader_.Text();
    // A text over the cap is dropped at once: it could never be looked up.
    tooLong_ = reader_.TooLong() || text.size() > kClipboardReadCap;
    text_ = tooLong_ ? std::string() : std::move(text);
    hasText_.reset();
    stale_ = false;
    ++textReads_;
  }
  wasMonitoring_ = true;
  if (tooLong_) return;
  // After a selection lookup, the unchanged clipboard text is skipped; a different text from a
  // later read ends the skipping.
  if (superseded_) {
    if (text_ == supersededText_) return;
    superseded_ = false;
  }
  Consider(text_, reader_, hasText_);
}

bool ClipboardWatcher::Consider(const std::string& text, ClipboardReader& from, std::optional<bool>& hasText,
                                bool again) {
  std::string t = Trim(LowerAZ(text));
  // An empty read is what an unreadable or non-text clipboard gives: it
  // leaves WordEdit and the results as they are.
  if (t.empty()) return false;
  // last_ keeps the form from before cleaning, so the comparison happens before CleanInput; the
  // shortcut passes again to look up the same text anew.
  if (t == last_ && !again) return false;
  std::string raw = t;
  if (host_.AutoRemAlpha()) t = CleanInput(t);
  if (t.size() > kMaxClipboardWordLength) return false;
  // HasText is asked only for a text that passed the cheaper checks, and at most once per read.
  if (!hasText) hasText = from.HasText();
  if (!*hasText) return false;

  host_.SetWordEditText(t);
  host_.SetLookupWord(LowerAZ(t));
  last_ = std::move(raw);
  if (!host_.SearchWordEditText()) host_.RunInflectionFallback();
  return true;
}

void ClipboardWatcher::SelectionChanged(Clock::time_point now) {
  ResolveHotKey();
  if (selection_ == nullptr || !host_.MonitoringOn() || !host_.UseSelection()) return;
  selectionChangedAt_ = now;
  if (gesturesVisible_) {
    // Made while a button or key is held, the selection may be half-made:
    // its release goes on. Otherwise the gesture is over.
    if (gestureHeld_ || selectionTimerPending_) return;
    selectionTimerPending_ = true;
    host_.ScheduleSelectionCheck(std::chrono::milliseconds(0));
    return;
  }
  // Without gesture reports, only the first change arms the timer. Later changes just move
  // selectionChangedAt_, and SelectionTimerFired waits out the rest.
  if (!selectionTimerPending_) {
    selectionTimerPending_ = true;
    host_.ScheduleSelectionCheck(kSelectionSettleTime);
  }
}

void ClipboardWatcher::SetGesturesVisible(bool visible) {
  gesturesVisible_ = visible;
  gestureHeld_ = false;
}

void ClipboardWatcher::GestureHeld(bool held) {
  gestureHeld_ = held;
  if (held || !gesturesVisible_ || !selectionChangedAt_ || selectionTimerPending_) return;
  selectionTimerPending_ = true;
  host_.ScheduleSelectionCheck(std::chrono::milliseconds(0));
}

void ClipboardWatcher::SelectionTimerFired(Clock::time_point now) {
  selectionTimerPending_ = false;
  if (!selectionChangedAt_) return;
  if (gesturesVisible_) {
    if (gestureHeld_) return;  // the release goes on
  } else {
    // For example, a change 100 ms before the timer fires leaves 150 ms of the settle time, so the
    // timer is armed again for that rest.
    const auto quiet = now - *selectionChangedAt_;
    if (quiet < kSelectionSettleTime) {
      selectionTimerPending_ = true;
      host_.ScheduleSelectionCheck(std::chrono::ceil<std::chrono::milliseconds>(kSelectionSettleTime - quiet));
      return;
    }
  }
  selectionChangedAt_.reset();
  if (selection_ == nullptr || !host_.MonitoringOn() || !host_.UseSelection() || host_.SelectionIsOwn())
    return;
  std::string text = selection_->Text();
  ++selectionReads_;
  if (selection_->TooLong() || text.size() > kClipboardReadCap) return;
  std::optional<bool> hasText;
  if (Consider(text, *selection_, hasText) && !stale_) {
    // The clipboard still holds what it held: it is not looked up again
    // just because the last looked-up text is now the selection's.
    superseded_ = true;
    supersededText_ = text_;
  }
}

void ClipboardWatcher::HotKeyPressed() {
  hotKeyWaiting_ = true;
  hotKeySelectionDone_ = false;
  ResolveHotKey();
}

void ClipboardWatcher::ResolveHotKey() {
  if (!hotKeyWaiting_) return;
  const auto usable = [](ClipboardReader& from, const std::string& text) {
    return !from.TooLong() && text.size() <= kClipboardReadCap && !Trim(LowerAZ(text)).empty();
  };
  // The selection is tried once per press. If it has nothing usable, the clipboard is tried. A
  // reader still fetching returns here, and the next change report resumes the press.
  if (selection_ != nullptr && !hotKeySelectionDone_) {
    std::string text = selection_->Text();
    if (selection_->Pending()) return;
    hotKeySelectionDone_ = true;
    if (usable(*selection_, text)) {
      hotKeyWaiting_ = false;
      std::optional<bool> hasText;
      Consider(text, *selection_, hasText, /*again=*/true);
      host_.ShowAnswer();
      return;
    }
  }
  std::string text = reader_.Text();
  if (reader_.Pending()) return;
  hotKeyWaiting_ = false;
  if (usable(reader_, text)) {
    std::optional<bool> hasText;
    Consider(text, reader_, hasText, /*again=*/true);
  }
  host_.ShowAnswer();
}

}  // namespace lexra
