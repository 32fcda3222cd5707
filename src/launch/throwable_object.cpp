/*
 * Launches the vehicle's body when PullObject announces a release, then steers it sideways from
 * horizontal drag. The launch also marks the Vehicle as airborne and unlocks the controls.
 * ControlCharacter is called from both Update and FixedUpdate, and updateOverFixedUpdate lets just
 * one of them through, so a drag is not applied twice.
 */
#include "launch/throwable_object.h"

#include "bots/bots_manager.h"
#include "feedback/audio_manager.h"
#include "game/manager_lookup.h"
#include "launch/pull_object.h"
#include "launch/vehicle.h"
#include "runtime/assets/registry.h"
#include "runtime/input/input.h"

namespace game {

GAME_REACHES_MANAGERS(ThrowableObject, AudioManager, Vehicle);

namespace {
constexpr float kUpwardShare = 0.55f;
constexpr float kFallingSupportDelay = 2;
}  // namespace

void ThrowableObject::Awake() { instance = this; }

// Subscribed only while enabled; OnDisable must remove the same handler.
void ThrowableObject::OnEnable() { PullObject::OnReleasingSlingShot.Subscribe(this, &ThrowableObject::LaunchObjectInAir); }

void ThrowableObject::OnDisable() {
  PullObject::OnReleasingSlingShot.Unsubscribe(this, &ThrowableObject::LaunchObjectInAir);
}

void ThrowableObject::Update() {
  if (!updateOverFixedUpdate) ControlCharacter();
}

void ThrowableObject::FixedUpdate() {
  if (updateOverFixedUpdate) ControlCharacter();
}

void ThrowableObject::LaunchObjectInAir(float slingShotPullStrength) {
  if (boatRigidBoady) {
    // Must come before the push, because a kinematic body does not respond to forces.
    boatRigidBoady->SetKinematic(false);
    rt::Vec3 forward = transform().forward();
    rt::Vec3 up(0, 1, 0);
    // The pull scales the upward part alone. With strength 5000 and a pull of 0.8, the body gets
    // 5000 forward and 0.55 * 5000 * 0.8 = 2200 up.
    boatRigidBoady->AddForce(forward * strength + up * (kUpwardShare * strength * slingShotPullStrength),
                             rt::ForceMode::VelocityChange);
  } else {
    rt::Log::Error("ThrowableObject on '" + name() + "' has no boatRigidBoady to launch", &object());
  }
  if (Vehicle* vehicle = FindManager<Vehicle>(*this)) {
    vehicle->EnableBoostButton();
    // The delay keeps Vehicle from releasing the bots while it is still low just after the launch.
    vehicle->Invoke(&Vehicle::EnableBotsFallingSupport, kFallingSupportDelay);
  }
  isvehicleControlsEnabled = true;
  if (AudioManager* audio = FindManager<AudioManager>(*this)) audio->PlayAudio(AudioCue::launch);
}

void ThrowableObject::ControlCharacter() {
  if (!isvehicleControlsEnabled) return;
  // Steering ends for good use of the drag once the bots have been released.
  if (BotsManager::instance && BotsManager::instance->haveBotsRleased) return;
  if (rt::Input::GetMouseButtonDown(0)) {
    old_X_Pos = rt::Input::mousePosition().x;
    return;
  }
  if (!rt::Input::GetMouseButton(0)) return;
  float x = rt::Input::mousePosition().x;
  // At a sensitivity of 0.001, a 200-pixel drag adds 0.2 units; a single call moves at most 1
  // unit.
  float d = rt::Clamp((x - old_X_Pos) * sensitivity, -1.f, 1.f);
  // An absolute world x: the lane is centred on x = 0 wherever the launch happened.
  t = rt::Clamp(t + d, -kLaneHalfWidth, kLaneHalfWidth);
  if (boatRigidBoady) {
    // Height and forward position are taken from the body, so steering replaces x and leaves the
    // flight path alone.
    rt::Vec3 p = boatRigidBoady->position();
    boatRigidBoady->MovePosition(rt::Vec3(t, p.y, p.z));
  }
  old_X_Pos = x;
}

RT_REGISTER_COMPONENT(ThrowableObject) {
  type.Field("boatRigidBoady", &ThrowableObject::boatRigidBoady)
      .Field("strength", &ThrowableObject::strength)
      .Field("sensitivity", &ThrowableObject::sensitivity)
      .Field("updateOverFixedUpdate", &ThrowableObject::updateOverFixedUpdate);
}

}  // namespace game
