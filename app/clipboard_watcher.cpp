#include "app/clipboard_watcher.h"

#include <utility>

#include "data/charset.h"
#include "lookup/clean_input.h"

namespace lexra {

ClipboardWatcher::ClipboardWatcher(ClipboardReader& reader, ClipboardWatcherHost& host)
    : reader_(reader), host_(host) {}

void ClipboardWatcher::ClipboardChanged() noexcept { stale_ = true; }

void ClipboardWatcher::Tick() {
  if (!host_.MonitoringOn()) {
    wasMonitoring_ = false;
    return;
  }
  if (stale_ || !wasMonitoring_) {
    text_ = reader_.Text();
    hasText_.reset();
    stale_ = false;
    ++textReads_;
  }
  wasMonitoring_ = true;

  std::string t = Trim(LowerAZ(text_));
  // An empty read is what an unreadable or non-text clipboard gives: it
  // leaves WordEdit and the results as they are.
  if (t.empty()) return;
  if (t == last_) return;
  std::string raw = t;
  if (host_.AutoRemAlpha()) t = CleanInput(t);
  if (t.size() > kMaxClipboardWordLength) return;
  if (!hasText_) hasText_ = reader_.HasText();
  if (!*hasText_) return;

  host_.SetWordEditText(t);
  host_.SetLookupWord(LowerAZ(t));
  last_ = std::move(raw);
  if (!host_.SearchWordEditText()) host_.RunInflectionFallback();
}

}  // namespace lexra
