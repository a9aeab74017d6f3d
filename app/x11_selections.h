// The X11 CLIPBOARD and PRIMARY selections, read through an X connection of
// the program's own, beside Qt's.
//
// Qt's QClipboard transfers a selection synchronously on the user-interface
// thread and transfers all of it: a copied document of a hundred megabytes
// costs seconds of processor time and its size in memory, and an owner that
// does not answer holds the window for seconds. Here every transfer is a
// conversation driven by the event loop (a socket notifier on the
// connection; no thread): XFixes reports each change of owner, the server
// confirms the owner, a wanted selection is converted into a property of a
// window of our own, and its text is kept for the reader. A transfer that would exceed
// kClipboardReadCap is abandoned as soon as that is known (from the size an
// INCR owner announces, or from the bytes received so far) and reads as too
// long; an owner that stops answering is given up after a timeout, without
// anything waiting for it.
//
// Which change of owner is fetched, and when, is SelectionTransfers'
// choice (app/selection_transfers.h): only the newest change counts, a
// change drops the transfer under way, at most one transfer per selection
// is in flight, and a flood of changes is not listened to for a while,
// however fast a program takes the selection. The events are read in
// bounded passes, so those already sent never hold the window, and what is
// kept of them is one change per selection.
#pragma once

#include <QObject>
#include <array>
#include <functional>
#include <vector>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/clipboard_watcher.h"
#include "app/selection_transfers.h"

struct xcb_connection_t;
class QSocketNotifier;
class QTimer;

namespace lexra {

class X11Selections final : public QObject {
  Q_OBJECT
 public:
  enum class Which { Clipboard = 0, Primary = 1 };
  // How long an owner may take to answer one step of a transfer.
  static constexpr std::chrono::milliseconds kStepTimeout{3000};
  // The most events one pass reads before the window's other events get
  // their turn (and the selections' newest changes are acted on).
  static constexpr int kEventsPerPass = 1024;

  // Connects to the X server named `display` (null: $DISPLAY). Null when
  // there is no server or it lacks the XFixes extension.
  static std::unique_ptr<X11Selections> Connect(const char* display = nullptr);
  ~X11Selections() override;
  X11Selections(const X11Selections&) = delete;
  X11Selections& operator=(const X11Selections&) = delete;

  // The reader of one selection. Text() never waits: it gives the text
  // fetched since the owner last changed, or an empty text while that is
  // not known yet (and then starts fetching it; `changed` follows).
  ClipboardReader& Reader(Which which);

  // Whether `which` is fetched as soon as its owner changes. A selection
  // that is not wanted is only marked unknown when it changes.
  void SetWanted(Which which, bool wanted);

  // Reads `which` again from its owner now, dropping a transfer under way:
  // an owner may change a selection's text without taking it anew (a drag
  // in many programs), so the text known may be out of date.
  void Refresh(Which which);
  // Changes of owner of `which` heard so far.
  std::size_t OwnerChanges(Which which) const;

  // The connection, shared with the program's other X11 listeners (the
  // global shortcut, the gestures), and its screen's root window.
  xcb_connection_t* Connection() const noexcept { return connection_; }
  std::uint32_t Root() const noexcept { return root_; }
  // Every event the reader has no use for is passed to each handler, in
  // the order the server sent them.
  void AddEventHandler(std::function<void(const void* event)> handler);
  // Sends what was asked on the connection.
  void FlushRequests() { Flush(); }

  // Bytes of `which` received from its owner by the last transfer.
  std::size_t BytesReceived(Which which) const;
  // Transfers of `which` started so far.
  std::size_t TransfersStarted(Which which) const;

 signals:
  // A transfer of `which` ended (with its text, too long, or failed): its
  // reader may give something new.
  void changed(lexra::X11Selections::Which which);

 private:
  struct Selection;
  class SelectionReader;
  static constexpr std::size_t kProperties = 16;

  X11Selections(xcb_connection_t* connection, std::uint32_t window, std::uint32_t root,
                std::uint8_t xfixesFirstEvent);
  bool InternAtoms();
  // One pass: reads at most kEventsPerPass events and the answers to owner
  // checks, then acts on the newest changes.
  void ProcessEvents();
  // Reads and handles events until none is left (true) or kEventsPerPass
  // have been read in the pass (`read` counts them); with `queuedOnly`,
  // only those the connection has already read from the socket.
  bool ReadEvents(int& read, bool queuedOnly);
  // Does what the selection's SelectionTransfers says now. The caller
  // flushes the connection.
  void Advance(Selection& s);
  // Flushes outside a pass, and makes sure one follows.
  void Flush();
  void QueuePass();
  void Start(Selection& s, std::uint32_t time);
  void Cancel(Selection& s, bool deleteProperty = true);
  void Finish(Selection& s, std::string text, bool hasText, bool tooLong);
  // Ends the transfer going on, if any, with no text.
  void Fail(Selection& s);
  void OnSelectionNotify(const void* event);
  void OnPropertyNotify(const void* event);
  void OnOwnerChanged(const void* event);
  std::string Decode(std::uint32_t type, const char* data, std::size_t size) const;

  xcb_connection_t* connection_;
  std::uint32_t window_;
  std::uint32_t root_;
  std::uint8_t xfixesFirstEvent_;
  std::vector<std::function<void(const void*)>> eventHandlers_;
  std::uint32_t utf8String_ = 0;
  std::uint32_t incr_ = 0;
  std::array<std::uint32_t, kProperties> properties_{};
  std::size_t nextProperty_ = 0;
  std::array<std::unique_ptr<Selection>, 2> selections_;
  QSocketNotifier* notifier_ = nullptr;
  // A pass is queued.
  bool passQueued_ = false;
};

}  // namespace lexra
