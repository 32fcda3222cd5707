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

// LookRotation(toAim) with the world's up, for a `toAim` whose length (glm::length(toAim), above zero) the caller
// has already measured: the same rotation, bit for bit, without measuring it again or normalising the up axis
// (which is one already).
Quat AimRotation(const Vec3& toAim, float length);

}  // namespace rt
