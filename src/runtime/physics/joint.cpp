/*
 * Adds a joint to the physics world on enable and takes it out on disable or destruction, with
 * data_ marking that the world knows it.
 */
#include "runtime/physics/joint.h"

#include "runtime/physics/physics_world.h"
#include "runtime/physics/world_impl.h"

namespace rt {

Joint::Joint() = default;

// data_ is left empty, so the copy never shares a constraint.
Joint::Joint(const Joint& other)
    : Component(other),
      connectedBody(other.connectedBody),
      anchor(other.anchor),
      axis(other.axis),
      enableCollision(other.enableCollision) {}

Joint::~Joint() {
  if (data_ && PhysicsWorld::Get().impl()) PhysicsWorld::Get().impl()->RemoveJoint(*this);
}

void Joint::OnEnable() {
  if (!data_) PhysicsWorld::Get().Need().AddJoint(*this);
}

void Joint::OnDisable() {
  if (data_) PhysicsWorld::Get().impl()->RemoveJoint(*this);
}

// data_ alone is not enough: an enabled joint can be known to the world before its constraint is
// made.
bool Joint::jointActive() const { return data_ && data_->constraint; }

}  // namespace rt
