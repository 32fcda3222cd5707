/*
 * Reads a hinge's live angle from its Bullet constraint and registers its limits as scene fields.
 */
#include "runtime/physics/hinge_joint.h"

#include "runtime/assets/registry.h"
#include "runtime/physics/joint_fields.h"
#include "runtime/physics/world_impl.h"

namespace rt {

float HingeJoint::angle() const {
  // Without a constraint the result is 0, which a hinge at its zero angle also gives;
  // jointActive() tells them apart.
  if (!data() || !data()->constraint) return 0;
  return static_cast<btHingeConstraint*>(data()->constraint.get())->getHingeAngle() * kRadToDeg;
}

RT_REGISTER_COMPONENT(HingeJoint) {
  physics_detail::JointFields(type);
  type.Field("useLimits", &HingeJoint::useLimits)
      .Field("minLimit", &HingeJoint::minLimit)
      .Field("maxLimit", &HingeJoint::maxLimit);
}

}  // namespace rt
