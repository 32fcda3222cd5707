#pragma once
// Switches its target off a fixed time after its first frame.
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace game {

class AutoDeactivator : public rt::Component {
 public:
  float deactivationDelay = 2;  // seconds of game time
  rt::Ref<rt::SceneObject> target;

  void Start() override;
  void DeactivateTarget();
};

}  // namespace game
