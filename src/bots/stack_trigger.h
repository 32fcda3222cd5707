#pragma once
// A stack platform's trigger volume: the vehicle entering it takes the waiting bot aboard.
#include "bots/stacky_bot.h"
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace game {

class StackTrigger : public rt::Component {
 public:
  rt::Ref<StackyBot> stackyBot;
  rt::Ref<rt::SceneObject> standingPlatform;  // hidden at the boarding; its first child is left behind, shown

  void OnTriggerEnter(rt::Collider& other) override;
};

}  // namespace game
