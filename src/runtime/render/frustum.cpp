#include "runtime/render/frustum.h"

#include <algorithm>

namespace rt {

Frustum::Frustum(const glm::mat4& m) {
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (glm::vec4& p : planes_) {
    const float length = glm::length(glm::vec3(p));
    if (length > 0.0f) p /= length;
  }
}

bool Frustum::Sees(const glm::vec3& centre, float radius) const {
  for (const glm::vec4& p : planes_)
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  return true;
}

float BoundingRadius(Primitive shape, const glm::mat4& model) {
  // The unit shapes' farthest points from their centre (render_types.h gives their sizes).
  float local = 0.5f;
  switch (shape) {
    case Primitive::Box: local = 0.8661f; break;                          // half the diagonal of a unit cube
    case Primitive::Sphere: local = 0.5f; break;
    case Primitive::Capsule: local = 1.0f; break;                         // a rounded end's tip
    case Primitive::Cylinder: local = 1.1181f; break;                     // a rim: radius 0.5, 1 from the middle
    case Primitive::Plane: local = 7.0711f; break;                        // a corner of the 10 x 10 square
  }
  const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                glm::length(glm::vec3(model[2]))});
  return local * scale;
}

}  // namespace rt
