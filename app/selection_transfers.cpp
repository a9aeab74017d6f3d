#include "app/selection_transfers.h"

namespace lexra {

bool SelectionTransfers::OwnerChanged(std::uint32_t time, Window owner, Clock::time_point now) {
  pending_ = Change{time, owner};
  // The changes still on their way when the reader stopped listening do not
  // count towards the next flood.
  if (!muted_) {
    if (now - floodStart_ > kFloodWindow) {
      floodStart_ = now;
      floodChanges_ = 0;
    }
    ++floodChanges_;
  }
  confirmed_ = false;
  // An answer on its way was given before this change: it says nothing
  // about the newest owner.
  if (checking_) checkStale_ = true;
  // A text asked for was the old owner's: the reader asks again.
  requested_ = false;
  const bool drop = inFlight_;
  inFlight_ = false;
  return drop;
}

void SelectionTransfers::CheckAnswered(std::optional<Window> owner) {
  checking_ = false;
  if (checkStale_) {
    checkStale_ = false;  // Next asks again
    return;
  }
  if (!pending_) return;
  if (!owner) {
    confirmed_ = true;  // no answer to wait for: the change is fetched as it is
  } else if (!pending_->owner || *pending_->owner == *owner) {
    pending_->owner = *owner;
    confirmed_ = true;
  } else {
    // The server names another owner, whose change should have come first.
    // Asked again, it either confirms that owner, whose text is then asked
    // for as it is now, or a change arrives in the meantime.
    pending_ = Change{0, *owner};
  }
}

void SelectionTransfers::FetchRequested() {
  if (inFlight_) return;
  requested_ = true;
  // With no change waiting, the text asked for is that of the owner now.
  if (!pending_) {
    pending_ = Change{};
    confirmed_ = false;
  }
}

bool SelectionTransfers::Refresh() {
  pending_ = Change{};
  confirmed_ = false;
  if (checking_) checkStale_ = true;
  const bool drop = inFlight_;
  inFlight_ = false;
  return drop;
}

SelectionTransfers::Step SelectionTransfers::Next(Clock::time_point now) {
  Step step;
  if (muted_) {
    if (now < muteEnd_) {
      step.wakeAt = muteEnd_;
      return step;
    }
    // Whatever happened meanwhile, the owner now is the one that counts.
    muted_ = false;
    floodStart_ = now;
    floodChanges_ = 0;
    pending_ = Change{};
    confirmed_ = false;
    if (checking_) checkStale_ = true;
    step.kind = Step::Kind::Listen;
    return step;
  }
  if (floodChanges_ >= kFloodChanges) {
    muted_ = true;
    muteEnd_ = now + kMuteTime;
    step.kind = Step::Kind::Mute;
    step.wakeAt = muteEnd_;
    return step;
  }
  if (!pending_ || inFlight_) return step;
  if (pending_->owner && *pending_->owner == 0) {
    // Knowing that nobody holds it asks nobody anything.
    pending_.reset();
    confirmed_ = false;
    requested_ = false;
    step.kind = Step::Kind::NoOwner;
    return step;
  }
  if (!wanted_ && !requested_) return step;
  if (!confirmed_) {
    if (!checking_) {
      checking_ = true;
      checkStale_ = false;
      step.kind = Step::Kind::Check;
    }
    return step;
  }
  if (lastStart_ && now < *lastStart_ + kMinTransferGap) {
    step.wakeAt = *lastStart_ + kMinTransferGap;
    return step;
  }
  step.kind = Step::Kind::Start;
  step.time = pending_->time;
  pending_.reset();
  confirmed_ = false;
  requested_ = false;
  inFlight_ = true;
  lastStart_ = now;
  return step;
}

}  // namespace lexra
