#pragma once
// A ragdoll bone that tells the bot's landing handler when it touches the ground.
#include "bots/collision_handler.h"
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace game {

class GroundedCheck : public rt::Component {
 public:
  rt::Ref<CollisionHandler> collisionHandler;

  void OnCollisionEnter(const rt::Collision& collision) override;
};

}  // namespace game
