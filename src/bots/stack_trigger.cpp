/*
 * Boards a waiting bot when something tagged "Vehicle" enters. The seat comes first, because
 * without one nothing may change; then the bot starts its hop, the platform is hidden and the
 * device vibrates.
 */
#include "bots/stack_trigger.h"

#include "game/manager_lookup.h"
#include "launch/vehicle.h"
#include "runtime/assets/registry.h"
#include "runtime/audio/haptics.h"
#include "runtime/physics/collider.h"

namespace game {

GAME_REACHES_MANAGERS(StackTrigger, Vehicle);

RT_REGISTER_COMPONENT(StackTrigger) {
  type.Field("stackyBot", &StackTrigger::stackyBot).Field("standingPlatform", &StackTrigger::standingPlatform);
}

void StackTrigger::OnTriggerEnter(rt::Collider& other) {
  if (!other.object().CompareTag("Vehicle")) return;
  Vehicle* vehicle = FindManager<Vehicle>(*this);
  if (!vehicle) return;
  rt::Transform* seat = vehicle->BookSeatForBot();
  // A full vehicle hands out no seat: the bot stays on its platform.
  if (!seat) return;
  if (auto* bot = stackyBot.get()) bot->StackBot(&other.transform(), seat);
  if (auto* platform = standingPlatform.get()) {
    if (platform->transform.childCount() > 0) {
      rt::Transform* leftBehind = platform->transform.GetChild(0);
      // Detached before the platform is switched off, or it would be hidden along with its parent.
      leftBehind->SetParent(nullptr, true);
      leftBehind->object().SetActive(true);
    }
    // Runs even when the platform has no child to leave behind.
    platform->SetActive(false);
  }
  rt::Haptics::Play(rt::Haptics::Kind::MediumImpact);
}

}  // namespace game
