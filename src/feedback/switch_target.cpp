/*
 * Switches a target object on or off for another component, or logs an error with the caller's
 * type and path when the reference is empty.
 */
#include "feedback/switch_target.h"

#include "runtime/core/log.h"

namespace game {

void SwitchTarget(const rt::Component& caller, const rt::Ref<rt::SceneObject>& target, bool active) {
  if (rt::SceneObject* o = target.get()) {
    o->SetActive(active);
    return;
  }
  rt::Log::Error(caller.TypeName() + " on '" + caller.object().Path() + "' has no target to switch " +
                     (active ? "on" : "off"),
                 &caller.object());
}

}  // namespace game
