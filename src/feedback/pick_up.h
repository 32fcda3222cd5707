#pragma once
// A pickup in the level: whatever enters it makes it vanish with a sound and sends an icon to the interface.
#include "runtime/scene/component.h"

namespace game {

class PickUp : public rt::Component {
 public:
  void OnTriggerEnter(rt::Collider& other) override;
};

}  // namespace game
