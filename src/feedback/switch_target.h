#pragma once
// Shows or hides a timed activator's target; a missing target is named in the log.
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace game {

void SwitchTarget(const rt::Component& caller, const rt::Ref<rt::SceneObject>& target, bool active);

}  // namespace game
