#pragma once
// A passenger bot: boards the vehicle by itself, sits with a seated animation, and turns into a ragdoll.
#include <string>
#include <vector>

#include "runtime/animation/animator.h"
#include "runtime/assets/field_codec.h"
#include "runtime/core/ref.h"
#include "runtime/loop/sequence.h"
#include "runtime/physics/collider.h"
#include "runtime/physics/rigid_body.h"
#include "runtime/scene/component.h"

namespace game {

class CollisionHandler;

class Bot : public rt::Component {
 public:
  enum class BotState {
    idle = 0,
    wandering = 1,
    clapping = 2,
    movingTowardsVehicle = 3,
    sittingInVehicle = 4,
    standing = 5,
    ragdolling = 6,
    dead = 7,
  };

  // The ragdoll, one body and one collider per bone (entry j of both is the same bone).
  std::vector<rt::Ref<rt::RigidBody>> ragdollRigidbodies;
  std::vector<rt::Ref<rt::Collider>> ragdollColliders;
  rt::Ref<rt::Animator> animator;
  BotState botState = BotState::idle;
  bool overrideDefaultAnimations = false;
  int animationID = 0;
  // The landing handler, switched on a second after the bot becomes a ragdoll.
  rt::Ref<CollisionHandler> collisionHandler;
  bool wasSittingOnVehicle = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  void EnableBotMovement();
  void PlayRandomInBoatAnimation();
  void RagdollBot();

  // The seated animation states, by animation number.
  static const std::vector<std::string>& InBoatAnimations();

  bool movementEnabled() const { return enableMovement; }
  bool lightweightRagdoll() const { return isLightweightRagdoll; }
  rt::Transform* bookedSeat() const { return seatPosition ? &seatPosition->transform : nullptr; }

 private:
  rt::Sequence StartUp();
  void HandleBotState();
  void EnableCollisionCheck();
  void BoardVehicle();
  void StandAtSeat();  // a hop's landing: sets the state only

  bool enableMovement = false;
  rt::Ref<rt::SceneObject> seatPosition;
  bool isLightweightRagdoll = false;
  // A standing bot starts a turn every frame towards its seat's orientation, read as Euler angles and made a
  // rotation again: kept for the seat's world rotation it was worked out from, while that stays the same.
  rt::Quat turnSeatRotation{1, 0, 0, 0};
  rt::Quat turnTarget{1, 0, 0, 0};
  bool turnKnown = false;
};

}  // namespace game

template <>
struct rt::EnumNames<game::Bot::BotState> {
  static inline const std::vector<std::string> names{
      "idle", "wandering", "clapping", "movingTowardsVehicle", "sittingInVehicle", "standing", "ragdolling", "dead"};
};
