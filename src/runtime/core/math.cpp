/*
 * Rotation and vector helpers on top of GLM. Euler and EulerAngles share one axis order, so a
 * change to either must be mirrored in the other or the round trip breaks. LookRotation builds its
 * basis with +z forward, the convention Forward, Up and Right read back.
 */
#include "runtime/core/math.h"

#include <algorithm>
#include <cmath>

namespace rt {

Quat Identity() { return Quat(1, 0, 0, 0); }

// The axis may have any length but zero, which cannot be normalized.
Quat AngleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis)); }

Quat Euler(float x, float y, float z) {
  // Applied z first, then x, then y: q = qy * qx * qz.
  return AngleAxis(y, {0, 1, 0}) * AngleAxis(x, {1, 0, 0}) * AngleAxis(z, {0, 0, 1});
}

// fmod keeps the sign, so -90 stays -90 and then becomes 270. Results within 1e-4 of 360 turn into
// 0, so rounding noise just below zero does not read as a full turn.
static float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.f);
  if (d < 0) d += 360.f;
  if (d >= 360.f - 1e-4f) d = 0;
  return d;
}

Vec3 EulerAngles(const Quat& qIn) {
  Quat q = glm::normalize(qIn);
  // Rotation matrix of y * x * z; read x from m[2][1] (row 1, column 2 in row-major terms).
  glm::mat3 m = glm::mat3_cast(q);
  float sinX = -m[2][1];
  // Rounding can push the value slightly past 1, where asin gives NaN.
  sinX = std::clamp(sinX, -1.f, 1.f);
  float x = std::asin(sinX);
  float y, z;
  // The limit is about 89.7 degrees of x. Beyond it y and z turn about nearly the same axis and
  // cannot be told apart.
  if (std::fabs(sinX) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put everything into y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

Quat LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
  if (glm::length(forwardIn) < 1e-6f) return Identity();
  Vec3 f = glm::normalize(forwardIn);
  Vec3 up = upIn;
  // An up nearly parallel to forward would make the cross product vanish. Looking straight up with
  // the default up switches to +z.
  if (std::fabs(glm::dot(glm::normalize(up), f)) > 0.9999f) up = std::fabs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
  Vec3 r = glm::normalize(glm::cross(up, f));
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Quat Nlerp(const Quat& a, const Quat& b, float t) {
  // q and -q are the same rotation; flipping one takes the shorter way round.
  Quat bb = glm::dot(a, b) < 0 ? -b : b;
  return glm::normalize(Quat(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                             a.z + (bb.z - a.z) * t));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, t); }

float Angle(const Quat& a, const Quat& b) {
  // The dot product is the cosine of half the angle, hence the doubling below. The absolute value
  // treats q and -q as equal.
  float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
  return 2.f * std::acos(d) * kRadToDeg;
}

Vec3 Forward(const Quat& q) { return q * Vec3(0, 0, 1); }
Vec3 Up(const Quat& q) { return q * Vec3(0, 1, 0); }
Vec3 Right(const Quat& q) { return q * Vec3(1, 0, 0); }

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  Vec3 d = target - current;
  float len = glm::length(d);
  // Returning the target itself makes arrival exact: a gap of 3 with a step of 5 ends on it, not
  // past it.
  if (len <= maxDelta || len < 1e-9f) return target;
  return current + d / len * maxDelta;
}

float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
bool Approximately(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }
bool Approximately(const Vec3& a, const Vec3& b, float tolerance) { return glm::length(a - b) <= tolerance; }
bool SameRotation(const Quat& a, const Quat& b, float toleranceDegrees) { return Angle(a, b) <= toleranceDegrees; }

}  // namespace rt
