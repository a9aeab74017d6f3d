#include "app/selection_transfers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

namespace lexra {
namespace {

using namespace std::chrono_literals;
using Kind = SelectionTransfers::Step::Kind;
using Clock = SelectionTransfers::Clock;
using Window = SelectionTransfers::Window;

const Clock::time_point t0 = Clock::time_point() + 1h;
constexpr Window kOwner = 0x400001;
constexpr Window kOther = 0x600001;

// Checks, has `owner` confirmed and expects the transfer to start at `now`;
// returns the server time it is asked at.
std::uint32_t CheckedStart(SelectionTransfers& plan, Clock::time_point now, Window owner) {
  EXPECT_EQ(plan.Next(now).kind, Kind::Check);
  EXPECT_EQ(plan.Next(now).kind, Kind::Wait);  // one check at a time
  plan.CheckAnswered(owner);
  const auto step = plan.Next(now);
  EXPECT_EQ(step.kind, Kind::Start);
  return step.time;
}

// A selection wanted from the start, its first owner fetched and answered
// at t0.
SelectionTransfers Settled() {
  SelectionTransfers plan;
  plan.SetWanted(true);
  CheckedStart(plan, t0, kOwner);
  plan.TransferEnded();
  return plan;
}

TEST(SelectionTransfersTest, TheOwnerAtStartIsFetchedOnceWanted_orKnownToBeNobody) {
  SelectionTransfers plan;
  EXPECT_EQ(plan.Next(t0).kind, Kind::Wait);  // not wanted: nothing asked
  plan.SetWanted(true);
  EXPECT_EQ(CheckedStart(plan, t0, kOwner), 0u);  // whoever holds it now
  EXPECT_TRUE(plan.InFlight());
  EXPECT_EQ(plan.Next(t0).kind, Kind::Wait);

  SelectionTransfers empty;
  empty.SetWanted(true);
  ASSERT_EQ(empty.Next(t0).kind, Kind::Check);
  empty.CheckAnswered(0);
  EXPECT_EQ(empty.Next(t0).kind, Kind::NoOwner);
  EXPECT_EQ(empty.Next(t0).kind, Kind::Wait);
}

TEST(SelectionTransfersTest, ABurstOfChangesCostsOneTransferOfTheNewest) {
  SelectionTransfers plan = Settled();
  for (std::uint32_t time = 1000; time < 1050; ++time) {
    EXPECT_FALSE(plan.OwnerChanged(time, kOwner + time % 2, t0 + 1s));
  }
  EXPECT_EQ(CheckedStart(plan, t0 + 1s, kOwner + 1049 % 2), 1049u);
  EXPECT_FALSE(plan.ChangePending());
  EXPECT_EQ(plan.Next(t0 + 1s).kind, Kind::Wait);
}

TEST(SelectionTransfersTest, AnAnswerGivenBeforeAChange_isStale_theServerIsAskedAgain) {
  SelectionTransfers plan = Settled();
  plan.OwnerChanged(10, kOther, t0 + 1s);
  ASSERT_EQ(plan.Next(t0 + 1s).kind, Kind::Check);
  plan.OwnerChanged(11, kOwner, t0 + 1s);
  plan.CheckAnswered(kOther);  // sent before the change to kOwner
  EXPECT_EQ(CheckedStart(plan, t0 + 1s, kOwner), 11u);
}

TEST(SelectionTransfersTest, AnAnswerNamingAnotherOwner_isConfirmedBeforeThatOwnerIsAsked) {
  SelectionTransfers plan = Settled();
  plan.OwnerChanged(10, kOwner, t0 + 1s);
  ASSERT_EQ(plan.Next(t0 + 1s).kind, Kind::Check);
  plan.CheckAnswered(kOther);
  // Asked again: it confirms kOther, asked for its text as it is now.
  EXPECT_EQ(CheckedStart(plan, t0 + 1s, kOther), 0u);
}

TEST(SelectionTransfersTest, AChangeDropsTheTransferInFlight_theNewestFollowsAfterTheGap) {
  SelectionTransfers plan = Settled();
  plan.OwnerChanged(10, kOwner, t0 + 1s);
  CheckedStart(plan, t0 + 1s, kOwner);
  EXPECT_TRUE(plan.OwnerChanged(11, kOther, t0 + 1s));  // the transfer for 10 is dropped
  EXPECT_FALSE(plan.InFlight());
  EXPECT_FALSE(plan.OwnerChanged(12, kOwner, t0 + 1s));  // nothing left to drop
  ASSERT_EQ(plan.Next(t0 + 1s + 10ms).kind, Kind::Check);
  plan.CheckAnswered(kOwner);
  auto step = plan.Next(t0 + 1s + 10ms);
  EXPECT_EQ(step.kind, Kind::Wait);
  ASSERT_TRUE(step.wakeAt.has_value());
  EXPECT_EQ(*step.wakeAt, t0 + 1s + kMinTransferGap);
  step = plan.Next(*step.wakeAt);
  EXPECT_EQ(step.kind, Kind::Start);
  EXPECT_EQ(step.time, 12u);
}

TEST(SelectionTransfersTest, NobodyHoldingItAsksNobody_atOnceAndWantedOrNot) {
  for (const bool wanted : {true, false}) {
    SCOPED_TRACE(wanted);
    SelectionTransfers plan = Settled();
    plan.SetWanted(wanted);
    plan.OwnerChanged(10, kOwner, t0 + 1s);
    plan.OwnerChanged(11, 0, t0 + 1s);
    EXPECT_EQ(plan.Next(t0 + 1ms).kind, Kind::NoOwner);  // within the gap: no check, no wait
    EXPECT_FALSE(plan.ChangePending());
    EXPECT_EQ(plan.Next(t0 + 1ms).kind, Kind::Wait);
  }
}

TEST(SelectionTransfersTest, ASelectionNotWanted_isFetchedOnlyWhenAsked) {
  SelectionTransfers plan;
  plan.OwnerChanged(5, kOther, t0 + 1s);
  plan.OwnerChanged(6, kOwner, t0 + 1s);
  EXPECT_EQ(plan.Next(t0).kind, Kind::Wait);
  EXPECT_TRUE(plan.ChangePending());
  plan.FetchRequested();
  EXPECT_EQ(CheckedStart(plan, t0, kOwner), 6u);
  // Asked again while the transfer is in flight: its answer is the text.
  plan.FetchRequested();
  EXPECT_EQ(plan.Next(t0 + 1s).kind, Kind::Wait);
  // A change drops it and the request with it: the reader asks anew.
  EXPECT_TRUE(plan.OwnerChanged(7, kOther, t0 + 1s));
  EXPECT_EQ(plan.Next(t0 + 1s).kind, Kind::Wait);
  plan.FetchRequested();
  EXPECT_EQ(CheckedStart(plan, t0 + 1s, kOther), 7u);
  // Asked when the text is known and nothing changed: the owner now.
  plan.TransferEnded();
  plan.FetchRequested();
  EXPECT_EQ(CheckedStart(plan, t0 + 2s, kOther), 0u);
}

TEST(SelectionTransfersTest, AFlood_isMuted_thenTheOwnerAsItIsIsFetched) {
  SelectionTransfers plan = Settled();
  const Clock::time_point at = t0 + 1s;
  for (int i = 0; i < kFloodChanges; ++i) plan.OwnerChanged(100 + i, kOther, at + i * 100us);
  const Clock::time_point read = at + kFloodChanges * 100us;
  auto step = plan.Next(read);
  EXPECT_EQ(step.kind, Kind::Mute);
  EXPECT_EQ(step.wakeAt, read + kMuteTime);
  // Changes still on their way are noted, and neither fetched nor counted.
  for (int i = 0; i < 3 * kFloodChanges; ++i) plan.OwnerChanged(1000 + i, kOther, read);
  step = plan.Next(read + 1ms);
  EXPECT_EQ(step.kind, Kind::Wait);
  EXPECT_EQ(step.wakeAt, read + kMuteTime);
  EXPECT_EQ(plan.Next(read + kMuteTime).kind, Kind::Listen);
  // Nothing is known of what came meanwhile: the owner now, as it is now.
  EXPECT_EQ(CheckedStart(plan, read + kMuteTime, kOwner), 0u);
}

TEST(SelectionTransfersTest, ChangesSpreadOverTime_areNoFlood) {
  SelectionTransfers plan = Settled();
  Clock::time_point now = t0 + 1s;
  for (int i = 0; i < 10 * kFloodChanges; ++i, now += 2 * kFloodWindow / kFloodChanges) {
    plan.OwnerChanged(100 + i, kOwner, now);
    const auto step = plan.Next(now);
    EXPECT_NE(step.kind, Kind::Mute);
    if (step.kind == Kind::Check) plan.CheckAnswered(kOwner);
    if (step.kind == Kind::Start) plan.TransferEnded();
  }
}

// The server and the reader, a millisecond at a time. The server sends its
// events and answers in order; the reader reads at most `readPerMs` of them
// a millisecond and does what the plan says after each read, and at the
// times it names. A flooder takes the selection `floodPerMs` times a
// millisecond for `flood`, then the next owner takes it once.
struct Simulation {
  struct Item {
    bool answer = false;  // an answer to a check, or else a change
    std::uint32_t time = 0;
    Window owner = 0;
  };
  static constexpr Window kFlooder = 0x800001;
  static constexpr Window kNext = 0xa00001;

  int floodPerMs = 0;
  int readPerMs = 0;
  std::chrono::milliseconds flood{0};

  SelectionTransfers plan;
  std::deque<Item> stream;
  bool listening = true;  // the server sends the reader the changes
  Window owner = kOwner;
  std::uint32_t serverTime = 1;
  std::optional<Clock::time_point> wake;
  int changes = 0;
  int changesRead = 0;
  int floodRequests = 0;
  int nextRequests = 0;
  int staleRequests = 0;  // asked at a time before the owner's change
  std::uint32_t ownerSince = 0;
  std::optional<Clock::time_point> nextAsked;

  void TakeSelection(Window w) {
    ++changes;
    owner = w;
    ownerSince = serverTime;
    if (listening) stream.push_back({false, serverTime, w});
  }
  void Act(Clock::time_point now) {
    for (int i = 0; i < 3; ++i) {
      const auto step = plan.Next(now);
      wake = step.wakeAt;
      if (step.kind == Kind::Mute || step.kind == Kind::Listen) {
        listening = step.kind == Kind::Listen;
        continue;
      }
      if (step.kind == Kind::Check) stream.push_back({true, serverTime, owner});
      if (step.kind == Kind::Start) {
        (owner == kNext ? nextRequests : floodRequests) += 1;
        if (owner == kNext && !nextAsked) nextAsked = now;
        if (step.time != 0 && step.time < ownerSince) ++staleRequests;
      }
      return;
    }
  }
  // Returns when the next owner took the selection.
  Clock::time_point Run() {
    plan.SetWanted(true);
    Clock::time_point now = t0;
    const Clock::time_point floodEnd = t0 + flood;
    Clock::time_point nextOwned = floodEnd;
    // The next owner comes right after the flood; then the reader catches up.
    for (int ms = 0; ms < 600000 && (now <= floodEnd || !stream.empty() || plan.Checking() || wake); ++ms, now += 1ms) {
      ++serverTime;
      if (now < floodEnd) {
        for (int i = 0; i < floodPerMs; ++i) TakeSelection(kFlooder);
      } else if (owner != kNext) {
        TakeSelection(kNext);
        nextOwned = now;
      }
      if (wake && *wake <= now) Act(*wake);
      for (int i = 0; i < readPerMs && !stream.empty(); ++i) {
        const Item item = stream.front();
        stream.pop_front();
        if (item.answer) {
          plan.CheckAnswered(item.owner);
        } else {
          ++changesRead;
          plan.OwnerChanged(item.time, item.owner, now);
        }
      }
      Act(now);
      if (plan.InFlight() && owner == kNext) plan.TransferEnded();  // it answers at once
    }
    return nextOwned;
  }
};

TEST(SelectionTransfersTest, AFlood_isMostlyNeverSent_andTheNextOwnerIsAskedOnce) {
  // 40 changes a millisecond for 2 s. Read as they come, or with the reader
  // falling behind (30 a millisecond): either way it reads a small share of
  // them, asks the flooder for little, and asks the next owner once, within
  // the mute.
  for (const int readPerMs : {1000, 30}) {
    SCOPED_TRACE(readPerMs);
    Simulation sim;
    sim.floodPerMs = 40;
    sim.readPerMs = readPerMs;
    sim.flood = 2s;
    const Clock::time_point nextOwned = sim.Run();
    EXPECT_EQ(sim.changes, 80001);
    EXPECT_LT(sim.changesRead, sim.changes / 10);
    EXPECT_LE(sim.floodRequests, 2s / kMuteTime);
    EXPECT_EQ(sim.nextRequests, 1);
    EXPECT_EQ(sim.staleRequests, 0);
    ASSERT_TRUE(sim.nextAsked.has_value());
    EXPECT_LE(*sim.nextAsked - nextOwned, kMuteTime + 5ms);
    EXPECT_FALSE(sim.plan.ChangePending());
    EXPECT_FALSE(sim.plan.Muted());
  }
}

TEST(SelectionTransfersTest, ChangesJustBelowAFlood_startAtMostOneTransferAGap) {
  // A change every 2 ms, each read at once and confirmed: few are fetched.
  SelectionTransfers plan = Settled();
  int starts = 0;
  Clock::time_point now = t0 + 1s;
  std::optional<Clock::time_point> wake;
  Window owner = kOwner;
  for (int ms = 0; ms < 2000; ++ms, now += 1ms) {
    if (ms % 2 == 0) {
      owner = ms % 4 == 0 ? kOwner : kOther;
      plan.OwnerChanged(static_cast<std::uint32_t>(ms + 10), owner, now);
    }
    for (int pass = 0; pass < 2; ++pass) {
      const auto step = plan.Next(wake && *wake <= now ? *wake : now);
      wake = step.wakeAt;
      EXPECT_NE(step.kind, Kind::Mute);
      if (step.kind == Kind::Check) plan.CheckAnswered(owner);
      if (step.kind == Kind::Start) ++starts;
    }
  }
  EXPECT_LE(starts, 2s / kMinTransferGap + 1);
  EXPECT_GE(starts, 2s / kMinTransferGap / 2);
}

}  // namespace
}  // namespace lexra
