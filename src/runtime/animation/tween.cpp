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
    writes_.resize(count);
    size_t planned = 0;  // the tweens below this have their writes decided
    for (size_t i = 0; i < count && clears == clearsNow; ++i) {
      if (i == planned) planned = PlanWrites(live, i, count, dt);
      detail::TweenState* s = live[i].get();
      if (s->ended) continue;
      SceneObject* object = s->object.get();
      if (!object) {
        s->ended = true;
        continue;
      }
      s->elapsed += static_cast<double>(dt);
      if (Completes(s->elapsed, s->duration)) {
        std::shared_ptr<detail::TweenState> keep = live[i];  // its completion may drop every tween
        s->Complete();
      } else if (writes_[i]) {
        float t = static_cast<float>(s->elapsed / static_cast<double>(s->duration));
        s->Apply(object->transform, EaseValue(s->ease, t, s->amplitude, s->period));
      }
    }
    std::erase_if(live, [](const auto& s) { return s->ended || !s->object; });
  }

 private:
  static bool Completes(double elapsed, float duration) { return elapsed >= static_cast<double>(duration) - 1e-6; }

  // A bot starts a hop every frame on its way to its seat, so one transform may carry dozens of tweens, each
  // writing the same pose in turn. Only what the last of them writes can be seen: nothing reads a pose between
  // two tweens' writes except a completion (its callback may look at anything) and a hop (its world target is
  // worked out against the parents' poses). Decides, from `from` up to the next completion, which writes a
  // later one overwrites unseen; returns where the next stretch begins.
  size_t PlanWrites(const std::vector<std::shared_ptr<detail::TweenState>>& live, size_t from, size_t count, float dt) {
    size_t end = from;
    for (; end < count; ++end) {
      const detail::TweenState& s = *live[end];
      if (!s.ended && s.object && Completes(s.elapsed + static_cast<double>(dt), s.duration)) {
        ++end;  // the completion closes the stretch
        break;
      }
    }
    overwritten_.clear();  // poses some later tween of the stretch writes before anything can read them
    for (size_t i = end; i-- > from;) {
      const detail::TweenState& s = *live[i];
      writes_[i] = 1;
      const SceneObject* object = s.object.get();
      if (s.ended || !object) continue;
      auto same = [&](const Written& w) { return w.object == object && w.kind == s.kind; };
      if (std::find_if(overwritten_.begin(), overwritten_.end(), same) != overwritten_.end())
        writes_[i] = 0;
      else
        overwritten_.push_back({object, s.kind});
      if (s.kind == detail::TweenKind::Jump)  // it reads its parents' poses: writes to them before it count
        for (const SceneObject* p = object->parent(); p; p = p->parent())
          std::erase_if(overwritten_, [p](const Written& w) { return w.object == p; });
    }
    return end;
  }

  struct Written {
    const SceneObject* object;
    detail::TweenKind kind;
  };
  std::vector<uint8_t> writes_;  // bytes, not bits: read and written once a tween a frame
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
