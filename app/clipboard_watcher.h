// The clipboard watcher: looks up the short text the user copies in any
// program, driven by the main window's 500 ms ClipboardTimer.
//
// Reading the clipboard can block: on X11 a clipboard owner that does not
// answer holds the reader for seconds and then yields an empty text. So the
// watcher reads the clipboard only when the platform has reported a change
// since the last read, or when monitoring has just been switched on; every
// other tick reuses the text it read last, which gives the same outcome as
// reading afresh, since the clipboard has not changed meanwhile. And an
// empty read never clears WordEdit nor starts a lookup.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lexra {

// Longest copied text (after cleaning) the watcher looks up.
inline constexpr std::size_t kMaxClipboardWordLength = 32;

// The system clipboard's plain text.
class ClipboardReader {
 public:
  virtual ~ClipboardReader() = default;
  // The clipboard's plain text as Windows-1252 bytes; empty when it holds
  // no text or cannot be read.
  virtual std::string Text() = 0;
  // Whether the clipboard holds plain text now.
  virtual bool HasText() = 0;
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
};

class ClipboardWatcher {
 public:
  // Both must outlive the watcher.
  ClipboardWatcher(ClipboardReader& reader, ClipboardWatcherHost& host);

  // The platform reports that the clipboard changed: the next tick with
  // monitoring on reads it.
  void ClipboardChanged() noexcept;

  // One tick of ClipboardTimer: with monitoring on, looks up the clipboard
  // text when it is new (different from LastClipboardText once lower-cased
  // and trimmed), not empty, at most kMaxClipboardWordLength characters
  // after the optional clean-up, and really text; puts it into WordEdit and
  // runs the search and, when nothing is found, the inflection fallback.
  void Tick();

  // The lower-cased, trimmed clipboard text of the last lookup the watcher
  // started (before any cleaning); empty at first.
  const std::string& LastClipboardText() const noexcept { return last_; }
  // How many times the clipboard's text was read (the rest reused it).
  std::size_t TextReads() const noexcept { return textReads_; }

 private:
  ClipboardReader& reader_;
  ClipboardWatcherHost& host_;
  std::string last_;
  std::string text_;             // the text of the last read
  std::optional<bool> hasText_;  // asked at most once per read
  bool stale_ = true;            // a change was reported since the last read
  bool wasMonitoring_ = false;   // monitoring was on at the previous tick
  std::size_t textReads_ = 0;
};

}  // namespace lexra
