// The clipboard watcher: looks up the short text the user copies in any
// program and, when the option is on, the text he selects (the X11 PRIMARY
// selection).
//
// Copies. A change the platform reports is acted on at once: the watcher
// asks its host for one check on the next pass of the event loop (a burst
// of reports gives one check), and that check is exactly a tick of the
// main window's 500 ms ClipboardTimer. The timer stays for readers that
// report no changes and for monitoring just switched on.
//
// Reading the clipboard can block: on X11 a clipboard owner that does not
// answer holds a synchronous reader for seconds and then yields an empty
// text. So the watcher reads the clipboard only when the platform has
// reported a change since the last read, or when monitoring has just been
// switched on; every other tick reuses the text it read last, which gives
// the same outcome as reading afresh, since the clipboard has not changed
// meanwhile. And an empty read never clears WordEdit nor starts a lookup.
//
// Selections. A selection being dragged changes many times a second. Where
// the platform shows the pointer's buttons and the keys (SetGesturesVisible),
// a selection is looked up as soon as the gesture that made it has ended:
// a change that comes while a button or key is held waits for its release,
// and one that comes with nothing held is looked up at once. Where it does
// not, a selection is looked up once it has stayed the same for
// kSelectionSettleTime. Either way only while monitoring is on, under the
// same rules as a copy and against the same last looked-up text. A selection this program made itself (in
// WordEdit or a translation view) is never looked up: it would overwrite
// what the user is typing.
//
// The global shortcut (HotKeyPressed) looks up the selection, else the
// clipboard, whether monitoring is on or not, and has the host show the
// answer; a reader still fetching its text is waited for.
//
// Huge texts. A reader transfers at most kClipboardReadCap bytes; a longer
// text reads as too long and, like any text over the length limit, is
// never looked up and never kept.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lexra {

// Longest copied text (after cleaning) the watcher looks up.
inline constexpr std::size_t kMaxClipboardWordLength = 32;
// Most bytes of a clipboard or selection text a reader transfers; a longer
// text is too long to be looked up. Far above any word, far below a
// document.
inline constexpr std::size_t kClipboardReadCap = 64 * 1024;
// How long a selection must stay the same before it is looked up.
inline constexpr std::chrono::milliseconds kSelectionSettleTime{250};

// The system clipboard's (or selection's) plain text.
class ClipboardReader {
 public:
  virtual ~ClipboardReader() = default;
  // The plain text as Windows-1252 bytes; empty when it holds no text or
  // cannot be read (yet).
  virtual std::string Text() = 0;
  // Whether it holds plain text now.
  virtual bool HasText() = 0;
  // Whether the text of the last Text() was longer than kClipboardReadCap
  // bytes, so that Text() gave less than all of it (or nothing).
  virtual bool TooLong() { return false; }
  // Whether the reader reports its changes (ClipboardWatcher::
  // ClipboardChanged); one that does not is read at every tick.
  virtual bool ReportsChanges() const { return true; }
  // Whether the text is still being fetched (the last Text() gave nothing
  // final yet); the watcher hears of its end through ClipboardChanged or
  // SelectionChanged.
  virtual bool Pending() { return false; }
};

// What the watcher needs of the main window.
class ClipboardWatcherHost {
 public:
  virtual ~ClipboardWatcherHost() = default;
  // Whether ClipboardButton is down.
  virtual bool MonitoringOn() const = 0;
  // The AutoRemAlpha option.
  virtual bool AutoRemAlpha() const = 0;
  virtual void SetWordEditText(std::string_view text) = 0;
  // Stores the word the inflection fallback will start from.
  virtual void SetLookupWord(std::string word) = 0;
  // Runs SearchWord on the text of WordEdit; returns whether an exact match
  // was found.
  virtual bool SearchWordEditText() = 0;
  // Runs the inflection fallback on the stored lookup word.
  virtual void RunInflectionFallback() = 0;

  // Runs ClipboardWatcher::CheckNow once, on this thread, when the events
  // now waiting have been handled. The watcher asks again only after that
  // call.
  virtual void ScheduleCheck() {}
  // Runs ClipboardWatcher::SelectionTimerFired after `delay`. The watcher
  // asks again only after that call.
  virtual void ScheduleSelectionCheck(std::chrono::milliseconds /*delay*/) {}
  // The "UseSelection" option: selected text is looked up too.
  virtual bool UseSelection() const { return false; }
  // Whether this program itself made the current selection.
  virtual bool SelectionIsOwn() const { return false; }
  // Shows the window in front with the answer of the global shortcut (also
  // when it was hidden or minimised).
  virtual void ShowAnswer() {}
};

class ClipboardWatcher {
 public:
  using Clock = std::chrono::steady_clock;

  // All three must outlive the watcher; `selection` may be null (the
  // platform has no selection).
  ClipboardWatcher(ClipboardReader& reader, ClipboardWatcherHost& host, ClipboardReader* selection = nullptr);

  // The platform reports that the clipboard changed: with monitoring on,
  // the host is asked for a check at once (one for a burst of reports);
  // otherwise the next tick with monitoring on reads it.
  void ClipboardChanged();
  // The check the host runs after ClipboardChanged: the same steps as a
  // tick, so it gives exactly the outcome the next tick would give.
  void CheckNow();

  // One tick of ClipboardTimer: with monitoring on, looks up the clipboard
  // text when it is new (different from LastClipboardText once lower-cased
  // and trimmed), not empty, at most kMaxClipboardWordLength characters
  // after the optional clean-up, and really text; puts it into WordEdit and
  // runs the search and, when nothing is found, the inflection fallback.
  void Tick();

  // The platform reports that the selection changed at `now`. Ignored
  // unless monitoring and the selection option are on.
  void SelectionChanged(Clock::time_point now);
  // The timer the host started for ScheduleSelectionCheck has run out: once
  // the selection has been the same for kSelectionSettleTime, it is looked
  // up under the rules of a tick; before that, the host is asked to wait for
  // the rest.
  void SelectionTimerFired(Clock::time_point now);

  // Whether the platform reports the pointer's buttons and the keys. When
  // it does, GestureHeld tells the watcher when they are held.
  void SetGesturesVisible(bool visible);
  // A button or key is held (`held`), or none is any more: a selection that
  // changed meanwhile is then looked up at once.
  void GestureHeld(bool held);
  bool GesturesVisible() const noexcept { return gesturesVisible_; }

  // The global shortcut was pressed: looks up the selection's text or, when
  // it holds none (or none that can be read), the clipboard's, cleaned as a
  // copy is but looked up even when it is the text last looked up; then
  // asks the host to show the answer. Monitoring need not be on. A reader
  // still fetching is waited for: the next ClipboardChanged or
  // SelectionChanged goes on.
  void HotKeyPressed();
  // Whether a press of the shortcut waits for a reader.
  bool HotKeyWaiting() const noexcept { return hotKeyWaiting_; }

  // The lower-cased, trimmed text of the last lookup the watcher started
  // (before any cleaning), from the clipboard or the selection; empty at
  // first.
  const std::string& LastClipboardText() const noexcept { return last_; }
  // How many times the clipboard's text was read (the rest reused it).
  std::size_t TextReads() const noexcept { return textReads_; }
  // How many times the selection's text was read.
  std::size_t SelectionReads() const noexcept { return selectionReads_; }

 private:
  // Steps 3 to 12 of a tick on a text read from `from`; `hasText` caches
  // the answer of HasText for this read. Returns whether a lookup ran.
  bool Consider(const std::string& text, ClipboardReader& from, std::optional<bool>& hasText,
                bool again = false);
  // Goes on with a press of the shortcut, when one waits.
  void ResolveHotKey();

  ClipboardReader& reader_;
  ClipboardWatcherHost& host_;
  ClipboardReader* selection_;
  std::string last_;
  std::string text_;             // the text of the last read
  bool tooLong_ = false;         // the last read was over kClipboardReadCap
  std::optional<bool> hasText_;  // asked at most once per read
  bool stale_ = true;            // a change was reported since the last read
  bool wasMonitoring_ = false;   // monitoring was on at the previous tick
  bool checkPending_ = false;    // ScheduleCheck asked, CheckNow not yet run
  // A lookup of the selection took over from the clipboard's text as it was
  // then (`supersededText_`): that text is not looked up again until the
  // clipboard changes.
  bool superseded_ = false;
  std::string supersededText_;
  std::optional<Clock::time_point> selectionChangedAt_;  // a change not yet looked at
  bool selectionTimerPending_ = false;
  bool gesturesVisible_ = false;
  bool gestureHeld_ = false;
  bool hotKeyWaiting_ = false;
  bool hotKeySelectionDone_ = false;  // the selection gave nothing to look up
  std::size_t textReads_ = 0;
  std::size_t selectionReads_ = 0;
};

}  // namespace lexra
