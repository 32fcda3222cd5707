#pragma once
// The bots' manager: the release list that the seat booking counts and the release launches.
#include <vector>

#include "runtime/core/ref.h"
#include "runtime/loop/sequence.h"
#include "runtime/physics/rigid_body.h"
#include "runtime/scene/component.h"

namespace game {

class BotsManager : public rt::Component {
 public:
  static inline rt::Ref<BotsManager> instance;

  // The root body of every bot the release will launch, in release order.
  std::vector<rt::Ref<rt::RigidBody>> botsRigidbody;
  // Set at the first release; steering stops from then on.
  bool haveBotsRleased = false;

  void Awake() override;

  // ---- Release and tracking ----
  static constexpr int kOrderingPasses = 3;
  static constexpr float kOrderingInterval = 2;
  static constexpr int kSpeedLimitPasses = 100;
  static constexpr float kSpeedLimitInterval = 0.5f;
  static constexpr float kMaxForwardSpeed = 20;

  // One hip body per released bot, rearmost first once ordered.
  std::vector<rt::Ref<rt::RigidBody>> botsHipRigidbodies;
  float cameraTransitionsDelay = 0.2f;

  // Releases every bot on the list as a ragdoll with the vehicle's velocity; only the first call acts.
  void ReleaseBots();
  // A plainer release: gravity untouched, no velocity copied, no speed cap.
  void DropBots();

 private:
  void Release(bool launchWithVehicle);
  rt::Sequence PlayCameraAnimations();
  rt::Sequence SortBotsListAccordingToDistance();
  rt::Sequence LimitBotsVelocity();
  void SortOnce();
};

}  // namespace game
