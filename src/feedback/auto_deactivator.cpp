/*
 * Start queues one DeactivateTarget call for deactivationDelay seconds later, and that call passes
 * the target to SwitchTarget with false; the registration exposes the method by name too.
 */
#include "feedback/auto_deactivator.h"

#include "feedback/switch_target.h"
#include "runtime/assets/registry.h"

namespace game {

RT_REGISTER_COMPONENT(AutoDeactivator) {
  type.Field("deactivationDelay", &AutoDeactivator::deactivationDelay)
      .Field("target", &AutoDeactivator::target)
      .Operation("DeactivateTarget", &AutoDeactivator::DeactivateTarget);
}

void AutoDeactivator::Start() { Invoke(&AutoDeactivator::DeactivateTarget, deactivationDelay); }

void AutoDeactivator::DeactivateTarget() { SwitchTarget(*this, target, false); }

}  // namespace game
