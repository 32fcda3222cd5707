#include "runtime/animation/tween.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/animation/slerp_arc.h"
#include "runtime/core/ref.h"
#include "runtime/loop/engine.h"
#include "runtime/loop/engine_state.h"
#include "runtime/loop/engine_systems.h"
#include "runtime/scene/component.h"

namespace rt {

namespace detail {

enum class TweenKind { Jump, LocalRotate };

struct TweenState {
  TweenKind kind = TweenKind::Jump;
  Ref<SceneObject> object;
  double elapsed = 0;
  float duration = 0;
  double completesAt = 0;  // the elapsed time from which it counts as complete, worked out from duration at the start
  Ease ease = Tween::kDefaultEase;
  float amplitude = kFlashAmplitudeDefault;
  float period = kFlashPeriodDefault;
  bool ended = false;

  Vec3 startPos{0, 0, 0};
  Vec3 targetPos{0, 0, 0};
  float jumpPower = 0;
  int numJumps = 1;
  bool snapping = false;

  Quat toRot{1, 0, 0, 0};
  SlerpArc turn;  // from the rotation at the start to toRot

  std::function<void()> onComplete;
  void (Component::*ownerOp)() = nullptr;  // in place of onComplete: an operation of the owner's
  Ref<Component> owner;
  bool hasOwner = false;
  bool readsNoPoses = false;  // its completion may run late, after the writes behind it

  // Writes the pose at eased progress `e` to the tween's transform `t`.
  void Apply(Transform& t, float e) {
    if (kind == TweenKind::Jump) {
      float hop = jumpPower * std::fabs(std::sin(3.14159265358979f * static_cast<float>(numJumps) * e));
      Vec3 p = startPos + (targetPos - startPos) * e + Vec3(0, hop, 0);
      if (snapping) p = Vec3(std::round(p.x), std::round(p.y), std::round(p.z));
      t.SetPosition(p);
    } else {
      t.SetLocalRotation(glm::normalize(turn.At(e)));
    }
  }
  void ApplyEnd() {
    Transform& t = object->transform;
    if (kind == TweenKind::Jump) {
      Vec3 p = targetPos;
      if (snapping) p = Vec3(std::round(p.x), std::round(p.y), std::round(p.z));
      t.SetPosition(p);
    } else {
      t.SetLocalRotation(toRot);
    }
  }
  void Complete() {
    ended = true;
    if (!object) return;
    ApplyEnd();
    RunCompletion();
  }
  void RunCompletion() {
    if (ownerOp) {
      Component* c = owner.get();
      if (c) (c->*std::exchange(ownerOp, nullptr))();
      return;
    }
    if (onComplete && (!hasOwner || owner)) {
      auto callback = std::move(onComplete);
      callback();
    }
  }
};

}  // namespace detail

namespace {

// Where tween states live. A boarding bot starts a hop every frame and each ends about a second later, so a state
// (with its shared count) is made nearly every frame: they come from blocks of a few dozen, and a freed one is
// kept for the next. The blocks stay for the program's life (a few kilobytes) and are never handed back.
template <class T>
struct PooledStates {
  using value_type = T;
  PooledStates() = default;
  template <class U>
  PooledStates(const PooledStates<U>&) {}  // NOLINT: allocators convert implicitly
  T* allocate(std::size_t n) {
    if (n != 1) return std::allocator<T>().allocate(n);
    std::vector<T*>& free = Free();
    if (free.empty()) {
      struct alignas(T) Slot {
        unsigned char bytes[sizeof(T)];
      };
      Slot* block = new Slot[kBlock];  // kept for good: the free list points into it
      for (std::size_t i = kBlock; i > 0; --i) free.push_back(reinterpret_cast<T*>(&block[i - 1]));
    }
    T* p = free.back();
    free.pop_back();
    return p;
  }
  void deallocate(T* p, std::size_t n) {
    if (n != 1) return std::allocator<T>().deallocate(p, n);
    Free().push_back(p);
  }
  template <class U>
  bool operator==(const PooledStates<U>&) const {
    return true;
  }

 private:
  static constexpr std::size_t kBlock = 32;
  // Made once and never destroyed, so a state let go while the program ends still has its list.
  static std::vector<T*>& Free() {
    static auto* free = new std::vector<T*>;
    return *free;
  }
};

std::shared_ptr<detail::TweenState> NewState() {
  return std::allocate_shared<detail::TweenState>(PooledStates<detail::TweenState>());
}

std::vector<std::shared_ptr<detail::TweenState>>& Live();
size_t& Head();
const uint64_t& Clears();

// The engine's tween system: advances the live tweens in the tween phase and runs their completions.
class TweenStepper : public EngineSystem {
 public:
  SystemOrder order() const override { return SystemOrder::Tweens; }
  void Tweens(float dt) override {
    // Completions may start tweens (they wait for the next frame), kill some, or drop them all.
    auto& live = Live();
    if (Head() == live.size()) return;
    const size_t count = live.size();
    const uint64_t& clearsNow = Clears();
    const uint64_t clears = clearsNow;
    bool anyEnd = false;  // whether a tween ended or a completion ran, which may have ended others
    size_t lastEnd = 0;   // past the last tween found ended or completed
    const double step = static_cast<double>(dt);
    for (size_t from = Head(); from < count && clears == clearsNow;) {
      size_t completion = kNoCompletion;
      const size_t end = Plan(live, from, count, step, anyEnd, lastEnd, completion);
      // The stretch's writes in order, then its completion: the plan has advanced every tween of it.
      for (uint32_t i : writes_) {
        detail::TweenState* s = live[i].get();
        if (s->ended) {  // a completion that reads no pose: its end pose is the last write to it
          s->ApplyEnd();
          continue;
        }
        float t = static_cast<float>(s->elapsed / static_cast<double>(s->duration));
        s->Apply(s->object->transform, EaseValue(s->ease, t, s->amplitude, s->period));
      }
      // The completions that read no pose, in list order, before the one that closes the stretch.
      for (uint32_t i : quiet_) live[i]->RunCompletion();
      if (completion != kNoCompletion) {
        std::shared_ptr<detail::TweenState> keep = live[completion];  // its completion may drop every tween
        keep->Complete();
        anyEnd = true;
        lastEnd = completion + 1;
      }
      from = end;
    }
    // Writing poses ends nothing, so a frame with no end and no completion has nothing to sweep.
    if (anyEnd) Sweep(clears == clearsNow ? lastEnd : live.size());
  }

 private:
  static constexpr size_t kNoCompletion = ~size_t(0);

  // Drops the ended tweens and those whose object is gone, up to `upTo`. Beyond it are the tweens the walk found
  // live and those started during it; any of them a completion ended since is found by the next frame's walk.
  // Tweens end mostly in the order they started, so those at the front are let go without moving the rest.
  static void Sweep(size_t upTo) {
    auto& live = Live();
    size_t& head = Head();
    auto gone = [](const std::shared_ptr<detail::TweenState>& s) { return s->ended || !s->object; };
    const auto last = live.begin() + static_cast<std::ptrdiff_t>(std::min(upTo, live.size()));
    while (live.begin() + static_cast<std::ptrdiff_t>(head) < last && gone(live[head])) live[head++].reset();
    const auto kept = std::remove_if(live.begin() + static_cast<std::ptrdiff_t>(head), last, gone);
    if (kept != last) live.erase(kept, last);
    // The places let go at the front are given back once they are half the list.
    if (head == live.size()) {
      live.clear();
      head = 0;
    } else if (head >= kHeadGivenBack && head * 2 >= live.size()) {
      live.erase(live.begin(), live.begin() + static_cast<std::ptrdiff_t>(head));
      head = 0;
    }
  }
  static constexpr size_t kHeadGivenBack = 32;

  // A bot starts a hop every frame on its way to its seat, so one transform may carry dozens of tweens, each
  // writing the same pose in turn. Only what the last of them writes can be seen: nothing reads a pose between
  // two tweens' writes except a completion (its callback may look at anything) and a hop (its world target is
  // worked out against the parents' poses). Plans the stretch from `from` up to the next completion, in one walk
  // over it, and returns where the next one begins. Until the completion nothing but the stretch's writes runs,
  // and each reads only its own tween, so what nobody can see is done here at once: the tweens found ended or
  // orphaned end, and every tween advances. What is left to step goes in writes_, in list order: for each pose,
  // the last tween of the stretch to write it, and any earlier one a hop reads before it is overwritten.
  size_t Plan(const std::vector<std::shared_ptr<detail::TweenState>>& live, size_t from, size_t count, double step,
              bool& anyEnd, size_t& lastEnd, size_t& completion) {
    writes_.clear();
    quiet_.clear();
    pending_.clear();  // the last tween so far to write each pose, not yet known to be seen
    const SceneObject* walked = nullptr;  // the parent whose line up was last taken out of pending_
    size_t walkedSize = 0;                // and its size then: it only grows until the next walk
    size_t end = from;
    while (end < count) {
      const size_t i = end++;
      detail::TweenState& s = *live[i];
      if (s.ended) {
        anyEnd = true;
        lastEnd = i + 1;
        continue;
      }
      const SceneObject* object = s.object.get();
      if (!object) {  // its object is gone: it ends without completing
        s.ended = true;
        anyEnd = true;
        lastEnd = i + 1;
        continue;
      }
      s.elapsed += step;
      // A hop reads its parents' poses: the writes to them so far are seen. Once they are out of pending_ they
      // stay out until something is added, so the next hop under the same parent (the same object, or another
      // rider of the same vehicle: their hops come in turn) finds nothing to take out.
      if (s.kind == detail::TweenKind::Jump) {
        const SceneObject* parent = object->parent();
        if (parent != walked || pending_.size() != walkedSize) {
          for (const SceneObject* p = parent; p; p = p->parent())
            std::erase_if(pending_, [&](const Pending& w) {
              if (w.object != p) return false;
              writes_.push_back(w.tween);
              return true;
            });
          walked = parent;
          walkedSize = pending_.size();
        }
      }
      // This tween's write hides the last one to the same pose. A plain loop: there are a pose or two to look at, too
      // few for the four-way unrolled search of the standard library to pay for its set-up.
      auto last = pending_.begin();
      while (last != pending_.end() && !(last->object == object && last->kind == s.kind)) ++last;
      if (s.elapsed >= s.completesAt) {
        if (!s.readsNoPoses) {
          if (last != pending_.end()) pending_.erase(last);  // the completion puts its end pose over it
          completion = i;
          break;  // the completion closes the stretch
        }
        // Its end pose stands in for its write, and its completion waits for the stretch's writes.
        s.ended = true;
        anyEnd = true;
        lastEnd = i + 1;
        quiet_.push_back(static_cast<uint32_t>(i));
      }
      if (last != pending_.end())
        last->tween = static_cast<uint32_t>(i);
      else
        pending_.push_back({object, s.kind, static_cast<uint32_t>(i)});
    }
    for (const Pending& w : pending_) writes_.push_back(w.tween);
    // A handful of writes a stretch: one for each pose the stretch moves.
    for (size_t k = 1; k < writes_.size(); ++k)
      for (size_t j = k; j > 0 && writes_[j] < writes_[j - 1]; --j) std::swap(writes_[j], writes_[j - 1]);
    return end;
  }

  struct Pending {
    const SceneObject* object;
    detail::TweenKind kind;
    uint32_t tween;  // its place in the list
  };
  std::vector<Pending> pending_;
  std::vector<uint32_t> writes_;  // the stretch's tweens left to write, in list order
  std::vector<uint32_t> quiet_;   // the stretch's completions that read no pose, in list order
};

}  // namespace

// The live tweens go with the engine that steps them.
struct TweenListState {
  std::vector<std::shared_ptr<detail::TweenState>> live;  // in start order, from `head`: the places before it are let go
  size_t head = 0;
  uint64_t clears = 0;  // counts the times every tween was dropped at once
  TweenStepper stepper;
};

void MakePart(StatePart<TweenListState>& part) { part = NewPart<TweenListState>(); }

EngineSystem& TweenSystem(EngineState& state) { return state.tweens->stepper; }

namespace {

TweenListState& S() { return *EngineState::Current().tweens; }

std::vector<std::shared_ptr<detail::TweenState>>& Live() { return S().live; }

size_t& Head() { return S().head; }

const uint64_t& Clears() { return S().clears; }

void ClearLive() {
  Live().clear();
  Head() = 0;
  ++S().clears;
}

}  // namespace

Tween Tween::Start(std::shared_ptr<detail::TweenState> state) {
  state->completesAt = static_cast<double>(state->duration) - 1e-6;
  Live().push_back(state);
  return Tween(state);
}

Tween Tween::DoJump(Transform& transform, const Vec3& targetWorldPos, float jumpPower, int numJumps,
                    float duration, bool snapping) {
  auto s = NewState();
  s->kind = detail::TweenKind::Jump;
  s->object = Ref<SceneObject>(&transform.object());
  s->duration = std::max(duration, 0.f);
  s->startPos = transform.position();
  s->targetPos = targetWorldPos;
  s->jumpPower = jumpPower;
  s->numJumps = std::max(numJumps, 1);
  s->snapping = snapping;
  return Start(std::move(s));
}

Tween Tween::DoLocalRotate(Transform& transform, const Vec3& targetEuler, float duration) {
  return DoLocalRotate(transform, Euler(targetEuler), duration);
}

Tween Tween::DoLocalRotate(Transform& transform, const Quat& target, float duration) {
  auto s = NewState();
  s->kind = detail::TweenKind::LocalRotate;
  s->object = Ref<SceneObject>(&transform.object());
  s->duration = std::max(duration, 0.f);
  Quat from = transform.localRotation();
  s->toRot = target;
  // The shorter way round: the two quaternions for one rotation differ in sign.
  if (glm::dot(from, s->toRot) < 0) from = -from;
  s->turn = SlerpArc(from, s->toRot);
  return Start(std::move(s));
}

Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
  if (auto s = state_.lock()) {
    s->ease = ease;
    s->amplitude = amplitude;
    s->period = period;
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto s = state_.lock()) {
    s->onComplete = std::move(callback);
    s->ownerOp = nullptr;
    s->hasOwner = false;
    s->owner.reset();
  }
  return *this;
}

Tween& Tween::OnComplete(Component* owner, std::function<void()> callback) {
  if (auto s = state_.lock()) {
    s->onComplete = std::move(callback);
    s->ownerOp = nullptr;
    s->hasOwner = true;
    s->owner = Ref<Component>(owner);
  }
  return *this;
}

Tween& Tween::OnCompleteCall(Component* owner, void (Component::*op)()) {
  if (auto s = state_.lock()) {
    s->onComplete = nullptr;
    s->ownerOp = op;
    s->hasOwner = true;
    s->owner = Ref<Component>(owner);
  }
  return *this;
}

Tween& Tween::ReadsNoPoses() {
  if (auto s = state_.lock()) s->readsNoPoses = true;
  return *this;
}

void Tween::Kill(bool complete) {
  auto s = state_.lock();
  if (!s || s->ended) return;
  if (complete)
    s->Complete();
  else
    s->ended = true;
}

bool Tween::IsActive() const {
  auto s = state_.lock();
  return s && !s->ended && s->object;
}

float Tween::elapsed() const {
  auto s = state_.lock();
  return s ? static_cast<float>(s->elapsed) : 0;
}

float Tween::duration() const {
  auto s = state_.lock();
  return s ? s->duration : 0;
}

int Tween::LiveCount() {
  int n = 0;
  auto& live = Live();
  for (size_t i = Head(); i < live.size(); ++i)
    if (!live[i]->ended && live[i]->object) ++n;
  return n;
}

void Tween::KillAll() {
  auto& live = Live();
  for (size_t i = Head(); i < live.size(); ++i) live[i]->ended = true;
  ClearLive();
}

}  // namespace rt
