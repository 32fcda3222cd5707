#pragma once
// The vehicle's controller: its seats, the arming of the slingshot, the launch mark and the flight state.
#include <string>
#include <vector>

#include "runtime/assets/field_codec.h"
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace game {

class Vehicle : public rt::Component {
 public:
  enum class VehicleState { idle = 0, launchedIntoAir = 1, flipping = 2, crashed = 3 };

  static inline rt::Ref<Vehicle> instance;

  // Its children are the seats, in child order.
  rt::Ref<rt::SceneObject> seatsParent;
  // Seats booked so far, and so the index of the next free seat.
  int filledSeats = 0;
  rt::Ref<rt::SceneObject> boostButton;
  // Hook i receives the slingshot's rope collider i.
  std::vector<rt::Ref<rt::SceneObject>> vechicleRopeHooks;
  VehicleState vehicleState = VehicleState::idle;

  void Awake() override;

  // Books the next free seat and returns it; with every seat taken it books nothing and returns null.
  rt::Transform* BookSeatForBot();
  // The launch mark: the vehicle is in the air and the boost button shows.
  void EnableBoostButton();
  void EnableBotsFallingSupport();

  bool botsFallingSupportedNow() const { return botsFallingSupported; }
  int seatCount() const;

  // ---- Flight: release height, height lock, boost and break ----
  static constexpr float kReleaseHeight = 15;
  static constexpr float kLockableHeight = 42;
  static constexpr float kBoostForce = 50;

  rt::Ref<rt::SceneObject> brokenObject;
  rt::Ref<rt::SceneObject> unbrokenObject;
  // Its children are the single booster effects.
  rt::Ref<rt::SceneObject> boosters;
  // The level's whole boost budget, shared by every pad.
  float boostTime = 0;
  bool boosting = false;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;

  void EnableTheBoostAbility();
  void PlayBoostParticles();
  void DisableBoostParticles();
  void DisableBoostButton();
  void DisableBoostAbility();

  float boostClock() const { return elapsedTime; }
  bool heightLocked() const { return isHeightLocked; }

 private:
  void MakeVehiclePullable();

  bool botsFallingSupported = false;

  // ---- Flight ----
  void CheckForVehicleState();
  void LockIfHeightIsAboveLockableHeight();
  void BreakVehicle();
  void BringVehicleToGround();

  float elapsedTime = 0;  // physics time spent boosting, over the whole level
  bool isHeightLocked = false;
};

}  // namespace game

template <>
struct rt::EnumNames<game::Vehicle::VehicleState> {
  static inline const std::vector<std::string> names{"idle", "launchedIntoAir", "flipping", "crashed"};
};
