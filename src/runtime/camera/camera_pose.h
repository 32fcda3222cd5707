#pragma once
// What a camera shows from: position, rotation and vertical field of view.
#include "runtime/core/math.h"

namespace rt {

struct CameraPose {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  float fieldOfView = 60.f;  // vertical, degrees
};

// `t` in 0..1 from `a` to `b`: positions and fields of view in a straight line, rotations along the shortest arc.
CameraPose BlendPoses(const CameraPose& a, const CameraPose& b, float t);

}  // namespace rt
