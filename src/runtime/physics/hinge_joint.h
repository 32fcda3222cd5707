#pragma once
// A hinge: the bodies turn about `axis` only, optionally within [minLimit, maxLimit] degrees.
#include "runtime/physics/joint.h"

namespace rt {

class HingeJoint : public Joint {
 public:
  bool useLimits = false;
  float minLimit = -45;  // degrees from the pose at which the joint was made
  float maxLimit = 45;
  float angle() const;   // degrees, current
};

}  // namespace rt
