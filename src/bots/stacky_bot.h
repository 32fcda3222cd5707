#pragma once
// A bot waiting on a stack platform: it hops onto its booked seat along a height curve and sits down.
#include "bots/bot.h"
#include "runtime/animation/animation_curve.h"
#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/loop/sequence.h"
#include "runtime/physics/rigid_body.h"
#include "runtime/scene/component.h"

namespace game {

class StackyBot : public rt::Component {
 public:
  rt::Ref<rt::SceneObject> target;  // the vehicle collider while the bot is boarding; the turn runs only then
  rt::Ref<Bot> bot;
  rt::Ref<rt::RigidBody> rb;  // the bot's root body; it joins the release list
  rt::Vec3 finalRotation{-180, 180, 0};  // Euler degrees relative to the seat once seated
  rt::AnimationCurve curve;             // height of the hop over normalised time 0..1
  float jumpDuration = 1;

  void StackBot(rt::Transform* vehicle, rt::Transform* bookedSeat);

  void Start() override;
  void Update() override;

 private:
  rt::Sequence Curve(float duration);
  // The seated rotation for finalRotation, worked out again only when finalRotation changes.
  const rt::Quat& FinalRotation();

  rt::Vec3 finalEuler_{0, 0, 0};
  rt::Quat finalQuat_{1, 0, 0, 0};
  bool finalMade_ = false;
};

}  // namespace game
