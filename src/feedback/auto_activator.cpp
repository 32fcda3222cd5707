/*
 * Start queues a single delayed call of ActivateTarget, which passes the target to SwitchTarget
 * with true; the registration also exposes that method as a named operation.
 */
#include "feedback/auto_activator.h"

#include "feedback/switch_target.h"
#include "runtime/assets/registry.h"

namespace game {

RT_REGISTER_COMPONENT(AutoActivator) {
  type.Field("activationDelay", &AutoActivator::activationDelay)
      .Field("target", &AutoActivator::target)
      .Operation("ActivateTarget", &AutoActivator::ActivateTarget);
}

void AutoActivator::Start() { Invoke(&AutoActivator::ActivateTarget, activationDelay); }

void AutoActivator::ActivateTarget() { SwitchTarget(*this, target, true); }

}  // namespace game
