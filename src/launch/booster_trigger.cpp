#include "launch/booster_trigger.h"

#include "launch/vehicle.h"
#include "launch/manager_lookup.h"
#include "runtime/assets/registry.h"
#include "runtime/audio/haptics.h"
#include "runtime/physics/collider.h"

namespace game {

RT_REGISTER_COMPONENT(BoosterTrigger) {}

void BoosterTrigger::OnTriggerEnter(rt::Collider& other) {
  if (!other.object().CompareTag("Vehicle")) return;
  if (auto* vehicle = FindManager(Vehicle::instance, "Vehicle", *this)) {
    vehicle->EnableTheBoostAbility();
    vehicle->PlayBoostParticles();
  }
  object().SetActive(false);
  rt::Haptics::Play(rt::Haptics::Kind::Success);
}

}  // namespace game
