#include "runtime/camera/camera_pose.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace rt {

CameraPose BlendPoses(const CameraPose& a, const CameraPose& b, float t) {
  t = Clamp01(t);
  return {Lerp(a.position, b.position, t), Slerp(a.rotation, b.rotation, t), Lerp(a.fieldOfView, b.fieldOfView, t)};
}

Quat AimRotation(const Vec3& toAim, float length) {
  // LookRotation's steps with its square roots taken from `length`: normalising is a multiplication by one over
  // the same square root of the same dot product, and the world's up normalises to itself.
  if (length < 1e-6f) return Identity();
  const Vec3 f = toAim * (1.f / length);
  Vec3 up(0, 1, 0);
  if (std::fabs(glm::dot(up, f)) > 0.9999f) up = std::fabs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
  const Vec3 r = glm::normalize(glm::cross(up, f));
  const Vec3 u = glm::cross(f, r);
  const glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace rt
