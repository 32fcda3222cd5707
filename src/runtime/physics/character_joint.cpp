/*
 * Makes the ragdoll joint's swing axis and limits loadable from scenes, after the fields shared by
 * all joints.
 */
#include "runtime/physics/character_joint.h"

#include "runtime/assets/registry.h"
#include "runtime/physics/joint_fields.h"

namespace rt {

RT_REGISTER_COMPONENT(CharacterJoint) {
  physics_detail::JointFields(type);
  // These bind straight to the members, so writing one runs no setter.
  type.Field("swingAxis", &CharacterJoint::swingAxis)
      .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
      .Field("highTwistLimit", &CharacterJoint::highTwistLimit)
      .Field("swing1Limit", &CharacterJoint::swing1Limit)
      .Field("swing2Limit", &CharacterJoint::swing2Limit);
}

}  // namespace rt
