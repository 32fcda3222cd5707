/*
 * Restores the saved steering mode at Start and flips it on request. Both paths go through Apply,
 * which sets the local flag, passes the mode on to ThrowableObject and refreshes the label; the
 * toggle then stores the result for the next Start.
 */
#include "launch/movement_update_method_toggler.h"

#include "game/manager_lookup.h"
#include "launch/throwable_object.h"
#include "runtime/assets/registry.h"
#include "runtime/core/log.h"
#include "runtime/storage/key_value_store.h"

namespace game {

GAME_REACHES_MANAGERS(MovementUpdateMethodToggler, ThrowableObject);

namespace {
constexpr int kNormalValue = 1;
constexpr int kFixedValue = 0;
}  // namespace

void MovementUpdateMethodToggler::Start() {
  if (rt::KeyValueStore::HasKey(kKey)) {
    // Any value but 1 means fixed steps.
    Apply(rt::KeyValueStore::GetInt(kKey, kNormalValue) == kNormalValue);
    return;
  }
  // A first run: the body keeps the mode its scene gave it.
  rt::KeyValueStore::SetInt(kKey, kNormalValue);
  Show(true);
}

void MovementUpdateMethodToggler::ToggleMovementUpdateMethod() {
  bool normal = !updateOverNormalUpdate;
  Apply(normal);
  // Saved as 1 or 0: after a switch to fixed steps, the next Start reads 0, finds it unequal to 1
  // and calls Apply(false).
  rt::KeyValueStore::SetInt(kKey, normal ? kNormalValue : kFixedValue);
}

void MovementUpdateMethodToggler::Apply(bool normal) {
  updateOverNormalUpdate = normal;
  // The two flags are opposites, so normal = true clears the body's fixed-step flag.
  if (ThrowableObject* body = FindManager<ThrowableObject>(*this))
    body->updateOverFixedUpdate = !normal;
  Show(normal);
}

void MovementUpdateMethodToggler::Show(bool normal) {
  if (stateText) stateText->text = normal ? kNormalLabel : kFixedLabel;
  rt::Log::Info(normal ? "Normal update Enabled" : "Fixed update Enabled");
}

RT_REGISTER_COMPONENT(MovementUpdateMethodToggler) {
  type.Field("stateText", &MovementUpdateMethodToggler::stateText)
      .Operation("ToggleMovementUpdateMethod", &MovementUpdateMethodToggler::ToggleMovementUpdateMethod);
}

}  // namespace game
