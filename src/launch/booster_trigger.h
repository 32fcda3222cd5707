#pragma once
// A boost pad: the vehicle touching it starts a boost; each pad boosts once.
#include "runtime/scene/component.h"

namespace game {

class BoosterTrigger : public rt::Component {
 public:
  void OnTriggerEnter(rt::Collider& other) override;
};

}  // namespace game
