#pragma once
// A spherical interpolation between two fixed rotations, with the angle worked out once. At(a) gives the very
// same quaternion as glm::slerp(from, to, a), without its acos and one of its three sines per call.
#include <cmath>

#include "runtime/core/quat_lanes.h"
#include "runtime/core/math.h"
#include "runtime/core/same_bits.h"

namespace rt {

class SlerpArc {
 public:
  SlerpArc() = default;
  SlerpArc(const Quat& from, const Quat& to) : SlerpArc(from, to, Dot(from, to)) {}
  // For a caller that has worked out glm::dot(from, to) already.
  SlerpArc(const Quat& from, const Quat& to, float cosTheta) : x_(from), z_(to) {
    if (cosTheta < 0) {  // the short way round
      z_ = -to;
      cosTheta = -cosTheta;
    }
    linear_ = cosTheta > 1.f - glm::epsilon<float>();  // nearly the same rotation: sin(angle) is about zero
    if (!linear_) {
      angle_ = std::acos(cosTheta);
      sinAngle_ = std::sin(angle_);
    }
  }

  // An arc sampled normalised over and over (a clip's track from one key to the next). Between two equal keys
  // the far end is kept as the near one normalised, for NormalizedAt.
  static SlerpArc Sampled(const Quat& from, const Quat& to) {
    SlerpArc arc(from, to);
    if (arc.linear_ && SameBits(arc.x_, arc.z_)) {
      arc.same_ = true;
      arc.z_ = Normalized(arc.x_);
    }
    return arc;
  }

  Quat At(float a) const {
    if (linear_) return Mixed(x_, same_ ? x_ : z_, a);
    return Weighted(x_, std::sin((1.f - a) * angle_), z_, std::sin(a * angle_), sinAngle_);
  }

  // Normalized(At(a)). On an arc Sampled between two equal ends the mix mostly comes back to the very end it
  // started from, whose normalised form is kept.
  Quat NormalizedAt(float a) const {
    if (!same_) return Normalized(At(a));
    const Quat mixed = Mixed(x_, x_, a);
    return SameBits(mixed, x_) ? z_ : Normalized(mixed);
  }

 private:
  Quat x_{1, 0, 0, 0}, z_{1, 0, 0, 0};
  float angle_ = 0, sinAngle_ = 1;
  bool linear_ = true;
  bool same_ = false;
};

}  // namespace rt
