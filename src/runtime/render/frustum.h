#pragma once
// What a view can see: the six planes of a view-projection matrix, tested against bounding spheres.
#include <array>

#include <glm/glm.hpp>

#include "runtime/render/render_types.h"

namespace rt {

class Frustum {
 public:
  // The volume a view-projection matrix maps into its clip cube (perspective or orthographic).
  explicit Frustum(const glm::mat4& viewProjection);
  // False only when the whole sphere lies outside; a sphere across a plane is seen.
  bool Sees(const glm::vec3& centre, float radius) const;

 private:
  std::array<glm::vec4, 6> planes_;  // normalised, facing inwards
};

// The radius of a sphere about the model's origin that holds the unit primitive under `model`.
float BoundingRadius(Primitive shape, const glm::mat4& model);

}  // namespace rt
