#pragma once
// Delayed calls and running sequences, owned by components and dropped with them.
#include <cstdint>
#include <cstddef>
#include <functional>
#include <vector>

#include "runtime/core/ref.h"
#include "runtime/loop/sequence.h"
#include "runtime/scene/component.h"

namespace rt {

class Scheduler {
 public:
  void Schedule(Component* owner, const OperationKey& key, std::function<void()> fn, double dueTime);
  void Cancel(const OperationKey& key);
  void CancelAll(const Component* owner);
  bool Has(const OperationKey& key) const;

  // Starts a sequence: it runs at once up to its first wait.
  void Start(Component* owner, Sequence sequence);
  void StopAll(const Component* owner);

  // Runs the calls that are due, in the order they fall due, then resumes ready sequences.
  void RunDue(double now);
  void Clear();

  void DropFinished();
  size_t pendingCalls() const;
  size_t runningSequences() const;

 private:
  struct Call {
    double due;
    uint64_t order;
    OperationKey key;
    Ref<Component> owner;
    std::function<void()> fn;
  };
  struct Running {
    Ref<Component> owner;
    const Component* ownerId;
    Sequence sequence;
    bool stopped = false;
  };

  std::vector<Call> calls_;  // sorted by (due, order)
  std::vector<Running> sequences_;
  uint64_t nextOrder_ = 0;
  size_t runningIndex_ = SIZE_MAX;
};

}  // namespace rt
