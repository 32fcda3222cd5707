/*
 * Registers the settings that all joint types inherit from Joint, so each type adds just its own.
 */
#pragma once
// The scene fields every joint type shares.
#include "runtime/assets/registry.h"
#include "runtime/physics/joint.h"
#include "runtime/physics/rigid_body.h"

namespace rt::physics_detail {

template <class T>
void JointFields(TypeBuilder<T>& type) {
  // The word template is required because type depends on T; without it the < would be parsed as
  // less-than.
  type.template Field<Ref<RigidBody>>("connectedBody", &Joint::connectedBody)
      .template Field<Vec3>("anchor", &Joint::anchor)
      .template Field<Vec3>("axis", &Joint::axis)
      .template Field<bool>("enableCollision", &Joint::enableCollision);
}

}  // namespace rt::physics_detail
