/*
 * Runs components' delayed calls and timed sequences whenever RunDue is called. Calls sit sorted
 * by due time and are taken from the front; sequences are asked in turn whether they are ready and
 * resumed up to their next wait. Each entry keeps a Ref to its owner, so work whose owner is gone
 * is skipped and then swept out by DropFinished. StopAll only marks or empties entries, which
 * keeps RunDue's indices valid while it walks them.
 */
#include "runtime/loop/scheduler.h"

#include <algorithm>

namespace rt {

void Scheduler::Schedule(Component* owner, const OperationKey& key, std::function<void()> fn, double dueTime) {
  Call call{dueTime, nextOrder_++, key, Ref<Component>(owner), std::move(fn)};
  // The order number breaks ties, so calls due together run as they were scheduled: dues 2.0, 1.0,
  // 2.0 with orders 0, 1, 2 are kept as 1, 0, 2.
  auto at = std::upper_bound(calls_.begin(), calls_.end(), call, [](const Call& a, const Call& b) {
    return a.due < b.due || (a.due == b.due && a.order < b.order);
  });
  calls_.insert(at, std::move(call));
}

void Scheduler::Cancel(const OperationKey& key) {
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.key == key; }),
               calls_.end());
}

void Scheduler::CancelAll(const Component* owner) {
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.key.component == owner; }),
               calls_.end());
}

bool Scheduler::Has(const OperationKey& key) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return c.key == key && c.owner; });
}

void Scheduler::Start(Component* owner, Sequence sequence) {
  if (!sequence.valid() || sequence.done()) return;
  // The first step runs before the sequence is stored, so one that ends without waiting never
  // enters the list.
  if (!sequence.Resume()) return;
  sequences_.push_back(Running{Ref<Component>(owner), owner, std::move(sequence)});
}

void Scheduler::StopAll(const Component* owner) {
  // The sequence being resumed right now is dropped after it yields, never under its own feet.
  for (size_t i = 0; i < sequences_.size(); ++i)
    if (sequences_[i].ownerId == owner) {
      sequences_[i].stopped = true;
      if (i != runningIndex_) sequences_[i].sequence = Sequence();
    }
}

void Scheduler::RunDue(double now) {
  // Calls that fall due while these run wait for the next frame.
  constexpr double kTolerance = 1e-6;
  // The sorting lets the scan stop at the first later call: at now = 1.0, one due at 1.0000005
  // runs and one due at 1.1 waits.
  size_t dueCount = 0;
  while (dueCount < calls_.size() && calls_[dueCount].due <= now + kTolerance) ++dueCount;
  if (dueCount > 0) {
    // Moved out first, because a call may schedule or cancel others and so change calls_ during
    // the loop.
    std::vector<Call> due(std::make_move_iterator(calls_.begin()), std::make_move_iterator(calls_.begin() + dueCount));
    calls_.erase(calls_.begin(), calls_.begin() + dueCount);
    for (auto& call : due)
      if (call.owner && !call.owner->destroyed()) call.fn();
  }

  // Sequences started during this pass have already run up to their first wait.
  size_t count = sequences_.size();
  for (size_t i = 0; i < count; ++i) {
    Running& r = sequences_[i];
    if (!r.owner || r.owner->destroyed()) {
      r.sequence = Sequence();
      continue;
    }
    if (r.sequence.done() || !r.sequence.Ready()) continue;
    // Resuming may start new sequences and grow the vector: resume through a moved-out local.
    Sequence seq = std::move(sequences_[i].sequence);
    runningIndex_ = i;
    seq.Resume();
    runningIndex_ = SIZE_MAX;
    // A sequence stopped during its own step is not put back; its frame goes with the local.
    if (!sequences_[i].stopped) sequences_[i].sequence = std::move(seq);
  }
  DropFinished();
}

void Scheduler::DropFinished() {
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                  [](const Running& r) { return r.stopped || r.sequence.done() || !r.owner; }),
                   sequences_.end());
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.owner; }), calls_.end());
}

void Scheduler::Clear() {
  calls_.clear();
  sequences_.clear();
}

size_t Scheduler::pendingCalls() const {
  return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return bool(c.owner); }));
}

size_t Scheduler::runningSequences() const {
  return static_cast<size_t>(std::count_if(sequences_.begin(), sequences_.end(),
                                           [](const Running& r) { return r.owner && !r.sequence.done(); }));
}

}  // namespace rt
