/*
 * Boosts the vehicle through its singleton when a "Vehicle" collider enters. The pad then switches
 * itself off, which makes it single-use, even when FindManager finds no vehicle and logs the miss.
 */
#include "launch/booster_trigger.h"

#include "game/manager_lookup.h"
#include "launch/vehicle.h"
#include "runtime/assets/registry.h"
#include "runtime/audio/haptics.h"
#include "runtime/physics/collider.h"

namespace game {

GAME_REACHES_MANAGERS(BoosterTrigger, Vehicle);

RT_REGISTER_COMPONENT(BoosterTrigger) {}

void BoosterTrigger::OnTriggerEnter(rt::Collider& other) {
  if (!other.object().CompareTag("Vehicle")) return;
  if (auto* vehicle = FindManager<Vehicle>(*this)) {
    vehicle->EnableTheBoostAbility();
    vehicle->PlayBoostParticles();
  }
  object().SetActive(false);
  rt::Haptics::Play(rt::Haptics::Kind::Success);
}

}  // namespace game
