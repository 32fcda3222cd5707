#pragma once
// Tweens: a transform driven from its pose to a target over a duration, advanced in the frame's tween phase.
// Any number may run side by side on one transform (each writes its channel every frame, the newest last).
// Durations are seconds of scaled game time; a tween whose object is destroyed ends without completing.
#include <functional>
#include <memory>

#include "runtime/animation/ease.h"
#include "runtime/core/math.h"

namespace rt {

class Component;
class Transform;

namespace detail {
struct TweenState;
}

// A handle to a running tween; copies refer to the same tween. An ended tween's handle does nothing.
class Tween {
 public:
  Tween() = default;

  // Hops to `targetWorldPos` (world units): the straight path plus `numJumps` arcs, each rising
  // `jumpPower` above it at its middle. Ends exactly at the target (rounded to whole units when snapping).
  static Tween DoJump(Transform& transform, const Vec3& targetWorldPos, float jumpPower, int numJumps,
                      float duration, bool snapping = false);
  // Turns the local rotation to the Euler angles `targetEuler` (degrees) along the shortest path.
  static Tween DoLocalRotate(Transform& transform, const Vec3& targetEuler, float duration);
  // As above, to the rotation `target`.
  static Tween DoLocalRotate(Transform& transform, const Quat& target, float duration);

  // The ease of a new tween.
  static constexpr Ease kDefaultEase = Ease::OutQuad;

  Tween& SetEase(Ease ease, float amplitude = kFlashAmplitudeDefault, float period = kFlashPeriodDefault);
  // Runs once when the tween reaches its end, during the tween phase.
  Tween& OnComplete(std::function<void()> callback);
  // As above, but skipped when `owner` has been destroyed by then.
  Tween& OnComplete(Component* owner, std::function<void()> callback);
  // As above, calling one of the owner's own operations (kept as it is: no function object to make and free).
  template <class C>
  Tween& OnComplete(C* owner, void (C::*op)()) {
    return OnCompleteCall(owner, static_cast<void (Component::*)()>(op));
  }

  // Promises that the completion reads no pose and starts, kills or looks at no tween (it only sets its owner's
  // state, say): the tween phase may then run it after the writes of the tweens behind it, and leave out the end
  // pose when a later tween of the same frame writes over it.
  Tween& ReadsNoPoses();

  // Stops the tween where it is; with `complete` it first jumps to the end and runs its completion.
  void Kill(bool complete = false);
  bool IsActive() const;
  float elapsed() const;   // seconds
  float duration() const;

  // Tweens not yet ended, over every transform (for soak tests and traces).
  static int LiveCount();
  static void KillAll();

 private:
  explicit Tween(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}
  static Tween Start(std::shared_ptr<detail::TweenState> state);
  Tween& OnCompleteCall(Component* owner, void (Component::*op)());
  std::weak_ptr<detail::TweenState> state_;
};

}  // namespace rt
