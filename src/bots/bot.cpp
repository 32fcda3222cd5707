/*
 * Drives a passenger from waiting, through a hop to a booked seat and a turn, to a seated
 * animation, and later hands its bones to physics. After a random delay Update runs the state
 * switch each frame; boarding moves the state on directly, while the later steps advance when a
 * tween completes. RagdollBot is called from outside this class and leaves the switch in a state
 * it does nothing for. The vehicle and the throwable are looked up when needed, and a missing one
 * is tolerated.
 */
#include "bots/bot.h"

#include <algorithm>

#include "bots/collision_handler.h"
#include "game/manager_lookup.h"
#include "launch/throwable_object.h"
#include "launch/vehicle.h"
#include "runtime/animation/tween.h"
#include "runtime/assets/registry.h"
#include "runtime/core/log.h"
#include "runtime/core/random.h"
#include "runtime/core/same_bits.h"

namespace game {

// Names the two manager types this file passes to FindManager.
GAME_REACHES_MANAGERS(Bot, ThrowableObject, Vehicle);

namespace {
constexpr float kJumpPower = 1;
constexpr int kJumpCount = 1;
constexpr float kJumpDuration = 0.5f;
constexpr float kTurnDuration = 1;
constexpr int kRandomAnimationCount = 3;
constexpr float kLightweightMassFactor = 1.5f;
constexpr float kLightweightSpeedFactor = 1.1f;
constexpr float kCollisionCheckDelay = 1;
}  // namespace

// A name's position is its animation number, so reordering the list changes what an existing
// animationID plays.
const std::vector<std::string>& Bot::InBoatAnimations() {
  static const std::vector<std::string> states{"Waving",
                                               "Sitting Talking",
                                               "Sitting Laughing",
                                               "Cheering While Sitting and talking neighbor",
                                               "Sitting Clapping",
                                               "Cheering"};
  return states;
}

void Bot::Awake() {
  if (ragdollColliders.size() != ragdollRigidbodies.size())
    rt::Log::Error("Bot '" + name() + "' has " + std::to_string(ragdollRigidbodies.size()) + " ragdoll bodies but " +
                       std::to_string(ragdollColliders.size()) + " ragdoll colliders; they should pair up bone by bone",
                   &object());
  // The animation drives the bones until the release.
  for (auto& collider : ragdollColliders)
    if (collider) collider->SetEnabled(false);
  for (auto& body : ragdollRigidbodies)
    if (body) body->SetKinematic(true);
}

void Bot::Start() { StartSequence(StartUp()); }

// The random wait of up to a second staggers the bots, so they don't all go for seats in the same
// frame.
rt::Sequence Bot::StartUp() {
  co_await rt::WaitSeconds{rt::Random::Range(0.f, 1.f)};
  // EnableBotMovement forces the state back to idle. Without this check, a bot released during the
  // wait would leave its ragdoll state and try to board.
  if (botState == BotState::idle) EnableBotMovement();
}

void Bot::Update() {
  if (enableMovement) HandleBotState();
}

void Bot::EnableBotMovement() {
  botState = BotState::idle;
  enableMovement = true;
}

void Bot::HandleBotState() {
  switch (botState) {
    case BotState::idle:
      // Without a free seat the state stays idle, so boarding is tried again next frame.
      BoardVehicle();
      break;
    case BotState::movingTowardsVehicle:
      // One more hop starts every frame spent here; each one lands the bot standing at the seat.
      if (seatPosition)
        rt::Tween::DoJump(transform(), seatPosition->transform.position(), kJumpPower, kJumpCount, kJumpDuration)
            .SetEase(rt::Ease::InFlash)
            .OnComplete(this, &Bot::StandAtSeat)
            .ReadsNoPoses();
      break;
    case BotState::standing:
      // The seat's world orientation is the bot's target orientation under the vehicle.
      if (seatPosition) {
        const rt::Quat& seat = seatPosition->transform.rotation();
        // turnKnown covers the first pass, when the stored rotation is still the identity default
        // and could match the seat by chance. Comparing exact bits means even a tiny change in the
        // seat's rotation renews the target.
        if (!turnKnown || !rt::SameBits(seat, turnSeatRotation)) {
          turnSeatRotation = seat;
          turnTarget = rt::Euler(rt::EulerAngles(seat));
          turnKnown = true;
        }
        rt::Tween::DoLocalRotate(transform(), turnTarget, kTurnDuration)
            .OnComplete(this, &Bot::PlayRandomInBoatAnimation);
      }
      break;
    default:
      break;
  }
}

void Bot::StandAtSeat() { botState = BotState::standing; }

void Bot::BoardVehicle() {
  Vehicle* vehicle = FindManager<Vehicle>(*this);
  if (!vehicle || vehicle->filledSeats >= vehicle->seatCount()) return;
  // Read before the booking, which may change the count. With 0 or 1 seats filled the bot counts
  // as a front passenger; with 2 it does not. The flag itself is set only once a seat is granted.
  bool aboutToTakeAFrontSeat = vehicle->filledSeats <= 1;
  rt::Transform* seat = vehicle->BookSeatForBot();
  if (!seat) return;
  if (aboutToTakeAFrontSeat) isLightweightRagdoll = true;
  // As a child of the vehicle, the bot is carried along with it while it hops, turns and sits.
  transform().SetParent(&vehicle->transform());
  botState = BotState::movingTowardsVehicle;
  seatPosition = &seat->object();
}

void Bot::PlayRandomInBoatAnimation() {
  int number = overrideDefaultAnimations ? animationID : rt::Random::Range(0, kRandomAnimationCount);
  const auto& states = InBoatAnimations();
  // An animationID outside the list, such as -1 or 6, plays nothing, yet the bot still counts as
  // sitting.
  if (animator && number >= 0 && number < static_cast<int>(states.size())) animator->Play(states[number]);
  botState = BotState::sittingInVehicle;
}

void Bot::RagdollBot() {
  wasSittingOnVehicle = true;
  // The animator stops first so that it no longer poses the bones that physics is about to move.
  if (animator) animator->SetEnabled(false);
  botState = BotState::ragdolling;
  ThrowableObject* throwable = FindManager<ThrowableObject>(*this);
  rt::RigidBody* vehicleBody = throwable ? throwable->boatRigidBoady.get() : nullptr;
  for (size_t j = 0; j < ragdollRigidbodies.size(); ++j) {
    rt::RigidBody* body = ragdollRigidbodies[j].get();
    if (!body) continue;
    body->SetKinematic(false);
    if (j < ragdollColliders.size() && ragdollColliders[j]) ragdollColliders[j]->SetEnabled(true);
    rt::Vec3 launch = vehicleBody ? vehicleBody->velocity() : rt::Vec3(0, 0, 0);
    // Front passengers get heavier and faster: a body of mass 2 under a vehicle velocity of (0, 5,
    // 10) leaves with mass 3 and (0, 5.5, 11).
    if (isLightweightRagdoll) {
      body->SetMass(body->mass() * kLightweightMassFactor);
      launch *= kLightweightSpeedFactor;
    }
    body->SetVelocity(launch);
  }
  // Awake switched off every collider, including those with no matching body. With 11 bodies and
  // 13 colliders, this loop switches on entries 11 and 12.
  for (size_t j = ragdollRigidbodies.size(); j < ragdollColliders.size(); ++j)
    if (ragdollColliders[j]) ragdollColliders[j]->SetEnabled(true);
  Invoke(&Bot::EnableCollisionCheck, kCollisionCheckDelay);
}

void Bot::EnableCollisionCheck() {
  if (collisionHandler) collisionHandler->SetEnabled(true);
}

// The strings are lookup names separate from the C++ identifiers. The booked seat, the lightweight
// flag and wasSittingOnVehicle are not registered, so they begin at their defaults.
RT_REGISTER_COMPONENT(Bot) {
  type.Field("ragdollRigidbodies", &Bot::ragdollRigidbodies)
      .Field("ragdollColliders", &Bot::ragdollColliders)
      .Field("animator", &Bot::animator)
      .Field("botState", &Bot::botState)
      .Field("overrideDefaultAnimations", &Bot::overrideDefaultAnimations)
      .Field("animationID", &Bot::animationID)
      .Field("collisionHandler", &Bot::collisionHandler)
      .Operation("EnableBotMovement", &Bot::EnableBotMovement)
      .Operation("PlayRandomInBoatAnimation", &Bot::PlayRandomInBoatAnimation)
      .Operation("RagdollBot", &Bot::RagdollBot);
}

}  // namespace game
