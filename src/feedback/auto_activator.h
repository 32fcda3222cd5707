#pragma once
// Switches its target on a fixed time after its first frame.
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace game {

class AutoActivator : public rt::Component {
 public:
  float activationDelay = 2;  // seconds of game time
  rt::Ref<rt::SceneObject> target;

  void Start() override;
  void ActivateTarget();
};

}  // namespace game
