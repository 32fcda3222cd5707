#pragma once
// A ragdoll joint: twist about `axis` within [lowTwistLimit, highTwistLimit], swing within a cone.
#include "runtime/physics/joint.h"

namespace rt {

class CharacterJoint : public Joint {
 public:
  Vec3 swingAxis{0, 1, 0};     // local; swing1 turns about it, swing2 about axis x swingAxis
  float lowTwistLimit = -20;   // degrees
  float highTwistLimit = 70;   // degrees
  float swing1Limit = 40;      // degrees
  float swing2Limit = 40;      // degrees
};

}  // namespace rt
