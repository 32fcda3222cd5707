#include "runtime/animation/tween.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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
  Ref<Component> owner;
  bool hasOwner = false;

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
    if (onComplete && (!hasOwner || owner)) {
      auto callback = std::move(onComplete);
      callback();
    }
  }
};

}  // namespace detail

namespace {

std::vector<std::shared_ptr<detail::TweenState>>& Live();
const uint64_t& Clears();

// The engine's tween system: advances the live tweens in the tween phase and runs their completions.
class TweenStepper : public EngineSystem {
 public:
  SystemOrder order() const override { return SystemOrder::Tweens; }
  void Tweens(float dt) override {
    // Completions may start tweens (they wait for the next frame), kill some, or drop them all.
    auto& live = Live();
    if (live.empty()) return;
    const size_t count = live.size();
    const uint64_t& clearsNow = Clears();
    const uint64_t clears = clearsNow;
    moves_.resize(count);
    bool anyEnd = false;  // whether a tween ended or a completion ran, which may have ended others
    for (size_t from = 0; from < count && clears == clearsNow;) {
      const size_t end = Plan(live, from, count, dt, anyEnd);
      // The stretch's writes in order, then its completion: the plan has advanced every other tween of it.
      for (size_t k = steps_.size(); k-- > 0;) {
        const size_t i = steps_[k];
        detail::TweenState* s = live[i].get();
        s->elapsed += static_cast<double>(dt);
        if (moves_[i] == Move::Write) {
          float t = static_cast<float>(s->elapsed / static_cast<double>(s->duration));
          s->Apply(s->object->transform, EaseValue(s->ease, t, s->amplitude, s->period));
        } else {
          std::shared_ptr<detail::TweenState> keep = live[i];  // its completion may drop every tween
          s->Complete();
          anyEnd = true;
        }
      }
      from = end;
    }
    // Writing poses ends nothing, so a frame with no end and no completion has nothing to sweep.
    if (anyEnd) std::erase_if(live, [](const auto& s) { return s->ended || !s->object; });
  }

 private:
  static bool Completes(double elapsed, float duration) { return elapsed >= static_cast<double>(duration) - 1e-6; }

  // What the step does to a tween this frame, decided by the plan from the tween as the stretch begins: nothing
  // but writing poses runs until the stretch's one completion, so nothing can change it before its step.
  enum class Move : uint8_t {
    None,      // already ended
    Drop,      // its object is gone: it ends without completing
    Hidden,    // it advances; a later tween overwrites its write unseen
    Write,     // it advances and writes its pose
    Complete,  // it reaches its end and completes
  };

  // A bot starts a hop every frame on its way to its seat, so one transform may carry dozens of tweens, each
  // writing the same pose in turn. Only what the last of them writes can be seen: nothing reads a pose between
  // two tweens' writes except a completion (its callback may look at anything) and a hop (its world target is
  // worked out against the parents' poses). Decides the moves from `from` up to the next completion, with the
  // writes a later one overwrites unseen; returns where the next stretch begins. What nobody can see before the
  // stretch's completion is done here at once: the tweens ended or dropped, and those advanced unseen (only the
  // writes and the completion read a tween, each its own). The ones left to step, the writes and the completion,
  // are left in steps_, last first.
  size_t Plan(const std::vector<std::shared_ptr<detail::TweenState>>& live, size_t from, size_t count, float dt,
              bool& anyEnd) {
    size_t end = from;
    while (end < count) {
      detail::TweenState& s = *live[end];
      Move& move = moves_[end++];
      if (s.ended) {
        move = Move::None;
        anyEnd = true;
      } else if (!s.object) {
        move = Move::Drop;
        s.ended = true;
        anyEnd = true;
      } else if (Completes(s.elapsed + static_cast<double>(dt), s.duration)) {
        move = Move::Complete;
        break;  // the completion closes the stretch
      } else {
        move = Move::Write;
      }
    }
    steps_.clear();
    overwritten_.clear();  // poses some later tween of the stretch writes before anything can read them
    const SceneObject* walked = nullptr;  // the parent whose line up was last taken out of overwritten_
    size_t walkedSize = 0;                // and its size then: it only grows until the next walk
    for (size_t i = end; i-- > from;) {
      Move& move = moves_[i];
      if (move == Move::None || move == Move::Drop) continue;
      detail::TweenState& s = *live[i];
      const SceneObject* object = s.object.get();
      auto same = [&](const Written& w) { return w.object == object && w.kind == s.kind; };
      if (std::find_if(overwritten_.begin(), overwritten_.end(), same) != overwritten_.end()) {
        if (move == Move::Write) {
          move = Move::Hidden;
          s.elapsed += static_cast<double>(dt);
        } else {
          steps_.push_back(static_cast<uint32_t>(i));
        }
      } else {
        overwritten_.push_back({object, s.kind});
        steps_.push_back(static_cast<uint32_t>(i));
      }
      // A hop reads its parents' poses: writes to them before it count. Once they are out of the list they stay
      // out until something is added, so the next hop under the same parent (the same object, or another rider of
      // the same vehicle: their hops come in turn) finds nothing to take out.
      if (s.kind == detail::TweenKind::Jump) {
        const SceneObject* parent = object->parent();
        if (parent != walked || overwritten_.size() != walkedSize) {
          for (const SceneObject* p = parent; p; p = p->parent())
            std::erase_if(overwritten_, [p](const Written& w) { return w.object == p; });
          walked = parent;
          walkedSize = overwritten_.size();
        }
      }
    }
    return end;
  }

  struct Written {
    const SceneObject* object;
    detail::TweenKind kind;
  };
  std::vector<Move> moves_;  // one a live tween, read and written once each a frame
  std::vector<uint32_t> steps_;  // the stretch's tweens left to step, last first
  std::vector<Written> overwritten_;
};

}  // namespace

// The live tweens go with the engine that steps them.
struct TweenListState {
  std::vector<std::shared_ptr<detail::TweenState>> live;
  uint64_t clears = 0;  // counts the times every tween was dropped at once
  TweenStepper stepper;
};

void MakePart(StatePart<TweenListState>& part) { part = NewPart<TweenListState>(); }

EngineSystem& TweenSystem(EngineState& state) { return state.tweens->stepper; }

namespace {

TweenListState& S() { return *EngineState::Current().tweens; }

std::vector<std::shared_ptr<detail::TweenState>>& Live() { return S().live; }

const uint64_t& Clears() { return S().clears; }

void ClearLive() {
  Live().clear();
  ++S().clears;
}

}  // namespace

Tween Tween::Start(std::shared_ptr<detail::TweenState> state) {
  Live().push_back(state);
  return Tween(state);
}

Tween Tween::DoJump(Transform& transform, const Vec3& targetWorldPos, float jumpPower, int numJumps,
                    float duration, bool snapping) {
  auto s = std::make_shared<detail::TweenState>();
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
  auto s = std::make_shared<detail::TweenState>();
  s->kind = detail::TweenKind::LocalRotate;
  s->object = Ref<SceneObject>(&transform.object());
  s->duration = std::max(duration, 0.f);
  Quat from = transform.localRotation();
  s->toRot = Euler(targetEuler);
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
    s->hasOwner = false;
    s->owner.reset();
  }
  return *this;
}

Tween& Tween::OnComplete(Component* owner, std::function<void()> callback) {
  if (auto s = state_.lock()) {
    s->onComplete = std::move(callback);
    s->hasOwner = true;
    s->owner = Ref<Component>(owner);
  }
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
  for (auto& s : Live())
    if (!s->ended && s->object) ++n;
  return n;
}

void Tween::KillAll() {
  for (auto& s : Live()) s->ended = true;
  ClearLive();
}

}  // namespace rt
