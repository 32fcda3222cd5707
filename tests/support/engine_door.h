#pragma once
// The tests' one way to the engine-only members of the runtime's classes: a test that takes by hand a step
// only the engine takes in play goes through here, so every such reach is listed in one place.
#include "runtime/scene/component.h"
#include "runtime/scene/scene.h"

namespace testing_support {

struct EngineDoor {
  // As the scene loader does: the flag changes, no step runs until the object is activated.
  static void SetEnabledFlagOnly(rt::Component& component, bool enabled) { component.SetEnabledFlagOnly(enabled); }
  // The end of a scene that no engine holds: every component disabled, then destroyed, then the objects freed.
  static void Unload(rt::Scene& scene) { scene.Unload(); }
};

}  // namespace testing_support
