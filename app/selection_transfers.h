// When the X11 reader (app/x11_selections.h) transfers a selection from its
// owner: which change of owner it acts on, when it starts a transfer and
// when it drops one. One object per selection; it needs no X connection.
//
// A program may take a selection tens of thousands of times a second. Only
// the newest change of owner matters:
//   - a change drops the transfer under way, if any: its answer could only
//     be about an owner that is gone;
//   - changes are only noted while the events that have arrived are being
//     read; once they are read (Next), the newest one is acted on and every
//     older one is forgotten;
//   - before a transfer, the server is asked who owns the selection now
//     (Check). The server answers in order, after every event it sent
//     before: if a change arrives in the meantime, the reader was behind
//     and the answer is stale, so it asks again; only a change confirmed as
//     the newest is fetched. A reader that lags behind a flood so never
//     sends the next owner requests meant for the owners before it, and
//     while changes come faster than the server answers, nobody is asked
//     for anything;
//   - a transfer starts at most once every kMinTransferGap, so a slower
//     flood costs its owners 50 requests a second, not one per change;
//   - kFloodChanges changes within kFloodWindow are a flood, which the
//     reader stops listening to (Mute) for kMuteTime: the server stops
//     sending them, instead of the reader spending its time reading
//     changes it would forget. Listening again (Listen), it cannot know what
//     happened meanwhile, so it asks the server who owns the selection and
//     fetches that owner's text as it is then. A flood that goes on is
//     heard again at once and muted again; the copy that ends it is read
//     within kMuteTime.
// So at most one transfer per selection is ever in flight, and what is kept
// about the changes is one change, however many arrive.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace lexra {

// The shortest time between the starts of two transfers of one selection.
// The first change after a quiet time is fetched at once.
inline constexpr std::chrono::milliseconds kMinTransferGap{20};
// A flood: kFloodChanges changes within kFloodWindow, far more than the
// programs the user copies or selects in make (a selection dragged that
// fast is only read up to kMuteTime late); muted for kMuteTime.
inline constexpr int kFloodChanges = 100;
inline constexpr std::chrono::milliseconds kFloodWindow{100};
inline constexpr std::chrono::milliseconds kMuteTime{100};

class SelectionTransfers {
 public:
  using Clock = std::chrono::steady_clock;
  // An X window; 0 is none.
  using Window = std::uint32_t;

  // What the reader does next.
  struct Step {
    enum class Kind {
      Wait,     // nothing now; call Next again at `wakeAt`, when set
      Check,    // ask the server who owns the selection; answer with CheckAnswered
      Start,    // start a transfer of the owner's text, asked at server time `time`
      NoOwner,  // nobody holds the selection: it holds no text
      Mute,     // stop listening to the changes of owner (until `wakeAt`)
      Listen,   // listen to them again; whatever came meanwhile is not known
    };
    Kind kind = Kind::Wait;
    std::uint32_t time = 0;  // Start: the change's server time; 0 is the current time
    std::optional<Clock::time_point> wakeAt;
  };

  // At first the owner is not known: the first Next that may fetch asks
  // whoever holds the selection then.
  SelectionTransfers() = default;

  // The owner changed to `owner` (0: nobody holds the selection now) at
  // server time `time`; the reader read it at `now`. Returns whether the
  // transfer in flight is to be dropped (its answer, if any, is ignored).
  bool OwnerChanged(std::uint32_t time, Window owner, Clock::time_point now);
  // The server's answer to a Check: the owner then, or nullopt when it gave
  // none (an error).
  void CheckAnswered(std::optional<Window> owner);
  // Whether the text is wanted as soon as the owner changes. A selection
  // that is not wanted is fetched only when asked (FetchRequested).
  void SetWanted(bool wanted) noexcept { wanted_ = wanted; }
  // The text is asked for while it is not known: the newest change is
  // fetched even if the text is not wanted. Nothing happens while a
  // transfer is in flight (its answer is the text asked for).
  void FetchRequested();
  // The text is to be read again although no change of owner was heard
  // (an owner may change a selection's text without taking it anew): the
  // owner now is asked, at the current time. Returns whether the transfer
  // in flight is to be dropped: it may have carried the text as it was.
  bool Refresh();
  // The transfer in flight ended: with its text, refused, failed or given up.
  void TransferEnded() noexcept { inFlight_ = false; }
  // The events that had arrived are all read: what to do at `now`. A Start
  // puts the transfer in flight and forgets the change it acts on; a Check
  // waits for its answer. After a Mute or a Listen, Next tells what follows.
  Step Next(Clock::time_point now);

  bool InFlight() const noexcept { return inFlight_; }
  bool Checking() const noexcept { return checking_; }
  bool Muted() const noexcept { return muted_; }
  // Whether a change waits to be acted on.
  bool ChangePending() const noexcept { return pending_.has_value(); }

 private:
  struct Change {
    std::uint32_t time = 0;
    std::optional<Window> owner;  // nullopt: not known
  };
  std::optional<Change> pending_ = Change{};
  bool confirmed_ = false;   // the server named the pending change's owner, with no change since
  bool checking_ = false;    // a Check waits for its answer
  bool checkStale_ = false;  // a change arrived while it waited
  bool wanted_ = false;
  bool requested_ = false;
  bool inFlight_ = false;
  std::optional<Clock::time_point> lastStart_;
  // The changes heard since `floodStart_`, and the mute.
  Clock::time_point floodStart_;
  int floodChanges_ = 0;
  bool muted_ = false;
  Clock::time_point muteEnd_;
};

}  // namespace lexra
