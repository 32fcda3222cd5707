#pragma once
// A released bot's landing: floating in water, reaching the landing zone, and getting up once it rests low enough.
#include "bots/bot.h"
#include "runtime/animation/animator.h"
#include "runtime/core/ref.h"
#include "runtime/physics/rigid_body.h"
#include "runtime/scene/component.h"

namespace game {

class CollisionHandler : public rt::Component {
 public:
  static constexpr float kHighestRestingHeight = -12.f;
  static constexpr float kGroundedHeight = -16.24f;
  static constexpr float kFloatingHeight = -19.5f;
  static constexpr float kBelowWaterOrigin = 2.83f;

  rt::Ref<rt::Animator> animator;
  rt::Ref<Bot> bot;
  bool isGrounded = false;  // touched the ground; never cleared
  bool isWatered = false;   // set only by the scene
  rt::Ref<rt::RigidBody> rigidbody;  // its velocity tells whether the bot rests
  bool overrideFloatingPosition = false;

  void OnCollisionEnter(const rt::Collision& collision) override;
  void OnTriggerEnter(rt::Collider& other) override;
  void Update() override;

 private:
  void EnterWater(rt::Collider& water);
  void EnterLandingZone(rt::Collider& zone);
  void Settle();
  void ReleaseRagdollBodies();
  void PlayFromTheRagdoll(const char* state);
  void PlayLevitatingMusic();
  void AnnounceLevelFailed();
  void AnnounceLevelClear();
};

}  // namespace game
