/*
 * Starts the boost when a "Vehicle" collider enters, then switches its own object off and plays
 * the haptic even if no Vehicle instance exists.
 */
#include "launch/BoosterTrigger.h"

#include "launch/Vehicle.h"
#include "runtime/assets/registry.h"
#include "runtime/audio/haptics.h"
#include "runtime/physics/collider.h"

RT_REGISTER_COMPONENT(BoosterTrigger) {}

void BoosterTrigger::OnTriggerEnter(rt::Collider& other) {
  if (!other.object().CompareTag("Vehicle")) return;
  if (auto* vehicle = Vehicle::instance.get()) {
    vehicle->EnableTheBoostAbility();
    vehicle->PlayBoostParticles();
  }
  object().SetActive(false);
  rt::Haptics::Play(rt::Haptics::Kind::Success);
}
