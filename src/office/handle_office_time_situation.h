#pragma once
// Carries one bot through the office finale: gathered from its ragdoll, up on its feet, a run to its chair,
// seated, and a short hop that settles it on the seat.
#include "bots/bot.h"
#include "runtime/animation/animation_curve.h"
#include "runtime/assets/registry.h"
#include "runtime/core/ref.h"
#include "runtime/loop/sequence.h"
#include "runtime/physics/rigid_body.h"
#include "runtime/scene/component.h"

namespace game {

class HandleOfficeTimeSituation : public rt::Component {
 public:
  rt::Ref<rt::SceneObject> target;  // while set, the bot runs toward it every frame
  rt::Ref<rt::SceneObject> seat;    // the chair handed to this bot
  rt::Ref<Bot> bot;
  rt::AnimationCurve curve;         // height of the seat hop over normalised time 0..1
  float jumpDuration = 1;           // seconds of the seat hop

  static constexpr float kGetUpMaxHeight = 9.4f;
  static constexpr float kStandingHeight = 9;
  static constexpr float kRunHeight = 8.7f;
  static constexpr float kRunRate = 5;
  static constexpr float kArrivalDistance = 0.05f;
  static constexpr float kRunDelay = 2.5f;
  static constexpr float kRunDuration = 0.8f;
  static constexpr float kHopDelay = 5;

  // Gathers the bot where its ragdoll lies; with a chair and at floor height it gets up to run there.
  // Without a chair (the office ran out) it stays frozen where it lies.
  void RunTowardsChairs(rt::SceneObject* chair);
  void Update() override;
  // Sits the bot on `chair`'s origin, facing the chair's way, talking or plain sitting.
  void MakeBotSitOnSeat(rt::SceneObject* chair);

  static void Describe(rt::TypeBuilder<HandleOfficeTimeSituation>& type);

  rt::RigidBody* body() const { return rb.get(); }
  void SetBody(rt::RigidBody* body) { rb = body; }

 private:
  // Waits for the get-up pose to end, then runs the reassign sequence and the seat hop.
  rt::Sequence GetUpThenGoToSeat();
  void ReassignTarget();
  rt::Sequence ReassignSteps();
  rt::Sequence Curve(float duration, rt::Ref<rt::SceneObject> seat);
  void PlaySittingAnimation();
  void StartHop();

  rt::Ref<rt::RigidBody> rb;  // made kinematic when the bot is gathered
};

}  // namespace game
