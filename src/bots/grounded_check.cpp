/*
 * Passes a bone's contact with "Ground" on to the linked CollisionHandler, whose Update then
 * starts testing for rest; the flag is only ever raised here.
 */
#include "bots/grounded_check.h"

#include "runtime/assets/registry.h"
#include "runtime/physics/collider.h"
#include "runtime/physics/collision.h"

namespace game {

RT_REGISTER_COMPONENT(GroundedCheck) { type.Field("collisionHandler", &GroundedCheck::collisionHandler); }

void GroundedCheck::OnCollisionEnter(const rt::Collision& collision) {
  if (!collision.collider || !collision.collider->object().CompareTag("Ground")) return;
  if (auto* handler = collisionHandler.get()) handler->isGrounded = true;
}

}  // namespace game
