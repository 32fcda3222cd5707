/*
 * Runs the vehicle from boarding to landing or breakup. Seat bookings are counted until they match
 * the bot list, which arms PullObject a second later. The launch calls EnableBoostButton, and from
 * there Update watches the height while FixedUpdate spends the boost time. Obstacle and
 * destination events arrive through subscriptions made in OnEnable. The rigid body is fetched from
 * ThrowableObject at each use, so a missing one skips the physics and leaves the rest running.
 */
#include "launch/vehicle.h"

#include "bots/bots_manager.h"
#include "cameras/shake_optic_cam.h"
#include "feedback/audio_manager.h"
#include "game/manager_lookup.h"
#include "launch/destination_trigger.h"
#include "launch/fast_fx.h"
#include "launch/obstacle.h"
#include "launch/pull_object.h"
#include "launch/throwable_object.h"
#include "runtime/assets/registry.h"
#include "runtime/core/log.h"
#include "runtime/loop/time.h"

namespace game {

GAME_REACHES_MANAGERS(Vehicle, AudioManager, BotsManager, FastFX, PullObject, ShakeOpticCam, ThrowableObject);

void Vehicle::Awake() {
  instance = this;
  rt::Time::SetTargetFrameRate(60);
}

// Gives 0 without a seatsParent, so the range check in BookSeatForBot also guards its later use of
// that reference.
int Vehicle::seatCount() const { return seatsParent ? seatsParent->transform.childCount() : 0; }

rt::Transform* Vehicle::BookSeatForBot() {
  if (filledSeats < 0 || filledSeats >= seatCount()) {
    rt::Log::Warning("Vehicle '" + name() + "' has no free seat: " + std::to_string(filledSeats) + " of " +
                         std::to_string(seatCount()) + " booked; the bot stays where it is",
                     &object());
    return nullptr;
  }
  rt::Transform* seat = seatsParent->transform.GetChild(filledSeats);
  ++filledSeats;
  // Tested after the increment: with 5 bots, the fifth booking makes filledSeats 5 and schedules
  // the arming. The comparison is for equality, so a sixth booking would not schedule it again.
  if (BotsManager* bots = FindManager<BotsManager>(*this))
    if (filledSeats == static_cast<int>(bots->botsRigidbody.size())) Invoke(&Vehicle::MakeVehiclePullable, 1.f);
  return seat;
}

void Vehicle::MakeVehiclePullable() {
  if (PullObject* pull = FindManager<PullObject>(*this)) pull->isPullable = true;
}

// Called by ThrowableObject at the launch; the state set here is what opens the release check in
// Update and the boost in FixedUpdate.
void Vehicle::EnableBoostButton() {
  vehicleState = VehicleState::launchedIntoAir;
  if (boostButton) boostButton->SetActive(true);
}

// Until this is set, the height check is ignored. Otherwise a vehicle launched from below 15 would
// drop its bots at once.
void Vehicle::EnableBotsFallingSupport() { botsFallingSupported = true; }

// ---- Flight: release height, height lock, boost and break ----

namespace {
// The result may be null, when either the ThrowableObject or its body is missing, so callers test
// it.
rt::RigidBody* VehicleBody(const Vehicle& vehicle) {
  ThrowableObject* throwable = FindManager<ThrowableObject>(vehicle);
  return throwable ? throwable->boatRigidBoady.get() : nullptr;
}
}  // namespace

void Vehicle::OnEnable() {
  // An obstacle contact ends the boost before it breaks the vehicle.
  Obstacle::OnCollidingObstacle.Subscribe(this, &Vehicle::DisableBoostButton);
  Obstacle::OnCollidingObstacle.Subscribe(this, &Vehicle::BreakVehicle);
  DestinationTrigger::OnTriggeringDestinationTrigger.Subscribe(this, &Vehicle::BringVehicleToGround);
}

void Vehicle::OnDisable() {
  Obstacle::OnCollidingObstacle.Unsubscribe(this, &Vehicle::DisableBoostButton);
  Obstacle::OnCollidingObstacle.Unsubscribe(this, &Vehicle::BreakVehicle);
  DestinationTrigger::OnTriggeringDestinationTrigger.Unsubscribe(this, &Vehicle::BringVehicleToGround);
}

void Vehicle::Update() {
  CheckForVehicleState();
  LockIfHeightIsAboveLockableHeight();
}

void Vehicle::CheckForVehicleState() {
  if (vehicleState != VehicleState::launchedIntoAir) return;
  if (transform().position().y > kReleaseHeight || !botsFallingSupported) return;
  // Holds again every frame below the height; the release acts only once.
  if (BotsManager* bots = FindManager<BotsManager>(*this)) bots->ReleaseBots();
  DisableBoostButton();
}

// Acts once: the flag is set on the first frame at height 42 or above and is not cleared again.
// Climbing stops but travel goes on, so a velocity of (3, 20, 60) becomes (3, 0, 60).
void Vehicle::LockIfHeightIsAboveLockableHeight() {
  if (isHeightLocked || transform().position().y < kLockableHeight) return;
  isHeightLocked = true;
  if (rt::RigidBody* body = VehicleBody(*this)) {
    body->SetUseGravity(false);
    rt::Vec3 v = body->velocity();
    body->SetVelocity({v.x, 0, v.z});
  }
}

// The clock is never reset, so separate boosts draw on one budget. With boostTime 2 and a step of
// 0.02, about 100 boosted steps are available, whether in one stretch or several.
void Vehicle::FixedUpdate() {
  if (vehicleState != VehicleState::launchedIntoAir || !boosting) return;
  if (rt::RigidBody* body = VehicleBody(*this)) body->AddForce({0, 0, kBoostForce}, rt::ForceMode::Force);
  elapsedTime += rt::Time::fixedDeltaTime();
  if (elapsedTime >= boostTime) DisableBoostButton();
}

// Sets the flag and starts the sound, shake and speed effect; the push itself comes from
// FixedUpdate, and only while the vehicle is in the launched state.
void Vehicle::EnableTheBoostAbility() {
  boosting = true;
  if (AudioManager* audio = FindManager<AudioManager>(*this)) audio->PlayAudio(AudioCue::boost);
  if (ShakeOpticCam* shake = FindManager<ShakeOpticCam>(*this))
    shake->ShakeOpticCamera(shake->shakeStrength);
  if (FastFX* fx = FindManager<FastFX>(*this)) fx->EnableFx();
}

// Activates the parent alone; a child effect that was switched off individually stays off.
void Vehicle::PlayBoostParticles() {
  if (boosters) boosters->SetActive(true);
}

void Vehicle::DisableBoostParticles() {
  if (boosters) boosters->SetActive(false);
}

void Vehicle::DisableBoostButton() {
  vehicleState = VehicleState::flipping;
  if (boostButton) boostButton->SetActive(false);
  // The single effects go dark; the parent keeps its activity, so a later pad shows none of them.
  if (boosters)
    for (int i = 0; i < boosters->transform.childCount(); ++i) boosters->transform.GetChild(i)->object().SetActive(false);
  DisableBoostAbility();
}

// Leaves the boost clock as it is, so time already spent still counts when a later boost begins.
void Vehicle::DisableBoostAbility() {
  boosting = false;
  vehicleState = VehicleState::launchedIntoAir;
  if (ShakeOpticCam* shake = FindManager<ShakeOpticCam>(*this))
    shake->StopShakingOpticCamera();
  if (FastFX* fx = FindManager<FastFX>(*this)) fx->DisableFx();
}

void Vehicle::BreakVehicle() {
  // Off for the rest of the scene: no more height checks, boost, or events.
  SetEnabled(false);
  if (unbrokenObject) unbrokenObject->SetActive(false);
  if (brokenObject) brokenObject->SetActive(true);
  boosting = false;
  // Stops the body's motion at the moment of the break, before the bots are let go.
  if (rt::RigidBody* body = VehicleBody(*this)) body->SetVelocity({0, 0, 0});
  if (BotsManager* bots = FindManager<BotsManager>(*this)) bots->ReleaseBots();
  if (AudioManager* audio = FindManager<AudioManager>(*this)) {
    audio->PlayAudio(AudioCue::crash);
    audio->PlayAudio(AudioCue::breakApart);
  }
}

// Gives back the gravity that the height lock took away. The lock's flag stays set, so passing 42
// again does not switch gravity off a second time.
void Vehicle::BringVehicleToGround() {
  if (rt::RigidBody* body = VehicleBody(*this)) body->SetUseGravity(true);
  rt::Log::Info("Bringing vehicle to ground", &object());
}

RT_REGISTER_COMPONENT(Vehicle) {
  type.Field("seatsParent", &Vehicle::seatsParent)
      .Field("filledSeats", &Vehicle::filledSeats)
      .Field("boostButton", &Vehicle::boostButton)
      .Field("brokenObject", &Vehicle::brokenObject)
      .Field("unbrokenObject", &Vehicle::unbrokenObject)
      .Field("vechicleRopeHooks", &Vehicle::vechicleRopeHooks)
      .Field("vehicleState", &Vehicle::vehicleState)
      .Field("boosters", &Vehicle::boosters)
      .Field("boostTime", &Vehicle::boostTime)
      .Field("boosting", &Vehicle::boosting)
      .Operation("EnableBoostButton", &Vehicle::EnableBoostButton)
      .Operation("EnableBotsFallingSupport", &Vehicle::EnableBotsFallingSupport)
      .Operation("EnableTheBoostAbility", &Vehicle::EnableTheBoostAbility)
      .Operation("PlayBoostParticles", &Vehicle::PlayBoostParticles)
      .Operation("DisableBoostParticles", &Vehicle::DisableBoostParticles)
      .Operation("DisableBoostButton", &Vehicle::DisableBoostButton)
      .Operation("DisableBoostAbility", &Vehicle::DisableBoostAbility);
}

}  // namespace game
