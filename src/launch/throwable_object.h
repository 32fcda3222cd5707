#pragma once
// The vehicle's body: launched by the slingshot's release, then steered sideways within the lane.
#include "runtime/core/ref.h"
#include "runtime/physics/rigid_body.h"
#include "runtime/scene/component.h"

namespace game {

class ThrowableObject : public rt::Component {
 public:
  static inline rt::Ref<ThrowableObject> instance;

  // Kinematic in the slingshot; the launch hands it to the physics.
  rt::Ref<rt::RigidBody> boatRigidBoady;
  float strength = 5000;
  // World units of sideways travel per pixel of horizontal drag.
  float sensitivity = 0.001f;
  // false: steer every frame; true: steer every fixed physics step.
  bool updateOverFixedUpdate = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;

  bool controlsEnabled() const { return isvehicleControlsEnabled; }
  // The steered world x, within the lane.
  float steeredX() const { return t; }

  static constexpr float kLaneHalfWidth = 5;

 private:
  void LaunchObjectInAir(float slingShotPullStrength);
  void ControlCharacter();

  bool isvehicleControlsEnabled = false;
  float old_X_Pos = 0;
  float t = 0;
};

}  // namespace game
