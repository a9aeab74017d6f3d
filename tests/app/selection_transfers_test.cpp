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
  for (std::uint32_t time = 1000; time < 1500; ++time) EXPECT_FALSE(plan.OwnerChanged(time, kOwner + time % 2));
  EXPECT_EQ(CheckedStart(plan, t0 + 1s, kOwner + 1499 % 2), 1499u);
  EXPECT_FALSE(plan.ChangePending());
  EXPECT_EQ(plan.Next(t0 + 1s).kind, Kind::Wait);
}

TEST(SelectionTransfersTest, AnAnswerGivenBeforeAChange_isStale_theServerIsAskedAgain) {
  SelectionTransfers plan = Settled();
  plan.OwnerChanged(10, kOther);
  ASSERT_EQ(plan.Next(t0 + 1s).kind, Kind::Check);
  plan.OwnerChanged(11, kOwner);
  plan.CheckAnswered(kOther);  // sent before the change to kOwner
  EXPECT_EQ(CheckedStart(plan, t0 + 1s, kOwner), 11u);
}

TEST(SelectionTransfersTest, AnAnswerNamingAnotherOwner_isConfirmedBeforeThatOwnerIsAsked) {
  SelectionTransfers plan = Settled();
  plan.OwnerChanged(10, kOwner);
  ASSERT_EQ(plan.Next(t0 + 1s).kind, Kind::Check);
  plan.CheckAnswered(kOther);
  // Asked again: it confirms kOther, asked for its text as it is now.
  EXPECT_EQ(CheckedStart(plan, t0 + 1s, kOther), 0u);
}

TEST(SelectionTransfersTest, AChangeDropsTheTransferInFlight_theNewestFollowsAfterTheGap) {
  SelectionTransfers plan = Settled();
  plan.OwnerChanged(10, kOwner);
  CheckedStart(plan, t0 + 1s, kOwner);
  EXPECT_TRUE(plan.OwnerChanged(11, kOther));  // the transfer for 10 is dropped
  EXPECT_FALSE(plan.InFlight());
  EXPECT_FALSE(plan.OwnerChanged(12, kOwner));  // nothing left to drop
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
    plan.OwnerChanged(10, kOwner);
    plan.OwnerChanged(11, 0);
    EXPECT_EQ(plan.Next(t0 + 1ms).kind, Kind::NoOwner);  // within the gap: no check, no wait
    EXPECT_FALSE(plan.ChangePending());
    EXPECT_EQ(plan.Next(t0 + 1ms).kind, Kind::Wait);
  }
}

TEST(SelectionTransfersTest, ASelectionNotWanted_isFetchedOnlyWhenAsked) {
  SelectionTransfers plan;
  plan.OwnerChanged(5, kOther);
  plan.OwnerChanged(6, kOwner);
  EXPECT_EQ(plan.Next(t0).kind, Kind::Wait);
  EXPECT_TRUE(plan.ChangePending());
  plan.FetchRequested();
  EXPECT_EQ(CheckedStart(plan, t0, kOwner), 6u);
  // Asked again while the transfer is in flight: its answer is the text.
  plan.FetchRequested();
  EXPECT_EQ(plan.Next(t0 + 1s).kind, Kind::Wait);
  // A change drops it and the request with it: the reader asks anew.
  EXPECT_TRUE(plan.OwnerChanged(7, kOther));
  EXPECT_EQ(plan.Next(t0 + 1s).kind, Kind::Wait);
  plan.FetchRequested();
  EXPECT_EQ(CheckedStart(plan, t0 + 1s, kOther), 7u);
  // Asked when the text is known and nothing changed: the owner now.
  plan.TransferEnded();
  plan.FetchRequested();
  EXPECT_EQ(CheckedStart(plan, t0 + 2s, kOther), 0u);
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
  Window owner = kOwner;
  std::uint32_t serverTime = 1;
  std::optional<Clock::time_point> wake;
  int floodRequests = 0;
  int nextRequests = 0;
  int staleRequests = 0;  // asked at a time before the owner's change
  std::uint32_t ownerSince = 0;

  void TakeSelection(Window w) {
    owner = w;
    ownerSince = serverTime;
    stream.push_back({false, serverTime, w});
  }
  void Act(Clock::time_point now) {
    const auto step = plan.Next(now);
    wake = step.wakeAt;
    if (step.kind == Kind::Check) stream.push_back({true, serverTime, owner});
    if (step.kind == Kind::Start) {
      (owner == kNext ? nextRequests : floodRequests) += 1;
      if (step.time != 0 && step.time < ownerSince) ++staleRequests;
    }
  }
  void Run() {
    plan.SetWanted(true);
    Clock::time_point now = t0;
    const Clock::time_point floodEnd = t0 + flood;
    // The next owner comes right after the flood; then the reader catches up.
    for (int ms = 0; ms < 600000 && (now <= floodEnd || !stream.empty() || plan.Checking()); ++ms, now += 1ms) {
      ++serverTime;
      if (now < floodEnd) {
        for (int i = 0; i < floodPerMs; ++i) TakeSelection(kFlooder);
      } else if (owner != kNext) {
        TakeSelection(kNext);
      }
      if (wake && *wake <= now) Act(*wake);
      for (int i = 0; i < readPerMs && !stream.empty(); ++i) {
        const Item item = stream.front();
        stream.pop_front();
        if (item.answer) {
          plan.CheckAnswered(item.owner);
        } else if (plan.OwnerChanged(item.time, item.owner)) {
          // dropped
        }
      }
      Act(now);
      if (plan.InFlight() && owner == kNext) plan.TransferEnded();  // it answers at once
    }
    for (int i = 0; i < 100 && (wake || plan.ChangePending()); ++i) Act(wake.value_or(now) + 1ms);
  }
};

TEST(SelectionTransfersTest, AFloodTheReaderKeepsUpWith_asksTheNextOwnerOnce) {
  // 40 changes a millisecond, read as they come: no change ever stays the
  // newest long enough to be confirmed.
  Simulation sim;
  sim.floodPerMs = 40;
  sim.readPerMs = 1000;
  sim.flood = 2s;
  sim.Run();
  EXPECT_LE(sim.floodRequests, 2s / kMinTransferGap);
  EXPECT_EQ(sim.nextRequests, 1);
  EXPECT_EQ(sim.staleRequests, 0);
}

TEST(SelectionTransfersTest, AFloodTheReaderLagsBehind_stillAsksTheNextOwnerOnce) {
  // 40 changes a millisecond, 30 read: at the end of the flood the reader is
  // half a second behind, and whatever it learns then is stale.
  Simulation sim;
  sim.floodPerMs = 40;
  sim.readPerMs = 30;
  sim.flood = 2s;
  sim.Run();
  EXPECT_LE(sim.floodRequests, 2s / kMinTransferGap);
  EXPECT_EQ(sim.nextRequests, 1);
  EXPECT_EQ(sim.staleRequests, 0);
  EXPECT_FALSE(sim.plan.ChangePending());
}

TEST(SelectionTransfersTest, ASlowFlood_startsAtMostOneTransferAGap) {
  // A change every 5 ms: each is confirmed, few are fetched.
  Simulation sim;
  sim.floodPerMs = 0;
  sim.readPerMs = 1000;
  SelectionTransfers& plan = sim.plan;
  plan.SetWanted(true);
  int starts = 0;
  Clock::time_point now = t0;
  std::optional<Clock::time_point> wake;
  for (int ms = 0; ms < 2000; ++ms, now += 1ms) {
    if (ms % 5 == 0) plan.OwnerChanged(static_cast<std::uint32_t>(ms + 1), kOwner + static_cast<Window>(ms % 2));
    for (int pass = 0; pass < 2; ++pass) {
      const auto step = plan.Next(wake && *wake <= now ? *wake : now);
      wake = step.wakeAt;
      if (step.kind == Kind::Check) plan.CheckAnswered(kOwner + static_cast<Window>(ms / 5 * 5 % 2));
      if (step.kind == Kind::Start) ++starts;
    }
  }
  EXPECT_LE(starts, 2s / kMinTransferGap + 1);
  EXPECT_GE(starts, 2s / kMinTransferGap / 2);
}

}  // namespace
}  // namespace lexra
