#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "runtime/render/frustum.h"
#include "runtime/render/primitive_mesh.h"

namespace rt {
namespace {

TEST(FrustumTest, SeesWhatLiesInsideOrAcrossItsPlanesAndNothingWhollyOutside) {
  // A camera at the origin looking down -z, 60 degrees high, square, from 0.5 to 100 metres.
  const Frustum perspective(glm::perspective(glm::radians(60.0f), 1.0f, 0.5f, 100.0f));
  // Orthographic: x and y in -10..10, z from -1 to -50 (a light's box).
  const Frustum box(glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, 1.0f, 50.0f));
  struct Case {
    const Frustum& frustum;
    glm::vec3 centre;
    float radius;
    bool seen;
  };
  const Case cases[] = {
      {perspective, {0, 0, -10}, 1, true},      // straight ahead
      {perspective, {0, 0, 10}, 1, false},      // behind the camera
      {perspective, {0, 0, -0.2f}, 0.1f, false},  // nearer than the near plane
      {perspective, {0, 0, -120}, 5, false},    // past the far plane
      {perspective, {0, 0, -102}, 5, true},     // across the far plane
      {perspective, {-9, 0, -10}, 1, false},    // left of the view (its edge is at x = -5.8)
      {perspective, {-9, 0, -10}, 4, true},     // its centre outside, a side of it inside
      {box, {9, -9, -20}, 0.5f, true},
      {box, {12, 0, -20}, 1.5f, false},
      {box, {12, 0, -20}, 2.5f, true},
      {box, {0, 0, -55}, 4, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.frustum.Sees(c.centre, c.radius), c.seen)
        << "centre " << c.centre.x << "," << c.centre.y << "," << c.centre.z << " radius " << c.radius;
}

TEST(FrustumTest, TheBoundingRadiusHoldsEveryVertexOfAStretchedTurnedShape) {
  const glm::mat4 models[] = {
      glm::mat4(1.0f),
      glm::scale(glm::rotate(glm::mat4(1.0f), 0.7f, glm::normalize(glm::vec3(1, 2, 3))), glm::vec3(3, 0.2f, 7)),
      glm::scale(glm::mat4(1.0f), glm::vec3(0.1f, 5, 0.1f)),
  };
  for (Primitive shape : {Primitive::Box, Primitive::Sphere, Primitive::Capsule, Primitive::Cylinder, Primitive::Plane})
    for (const glm::mat4& model : models) {
      const float radius = BoundingRadius(shape, model);
      float farthest = 0.0f;
      for (const MeshVertex& v : BuildPrimitive(shape).vertices)
        farthest = std::max(farthest, glm::length(glm::vec3(model * glm::vec4(v.position, 1.0f)) -
                                                  glm::vec3(model[3])));
      EXPECT_LE(farthest, radius + 1e-4f) << "shape " << static_cast<int>(shape);
    }
}

}  // namespace
}  // namespace rt
