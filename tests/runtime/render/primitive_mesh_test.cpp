#include <gtest/gtest.h>

#include "runtime/render/primitive_mesh.h"

namespace rt {
namespace {

TEST(PrimitiveMeshTest, UnitShapesHaveTheirSizesAndOutwardNormals) {
  struct Case {
    Primitive shape;
    glm::vec3 extent;  // half size along each axis
    bool closed;
  };
  const Case cases[] = {
      {Primitive::Box, {0.5f, 0.5f, 0.5f}, true},
      {Primitive::Sphere, {0.5f, 0.5f, 0.5f}, true},
      {Primitive::Capsule, {0.5f, 1.0f, 0.5f}, true},
      {Primitive::Cylinder, {0.5f, 1.0f, 0.5f}, true},
      {Primitive::Plane, {5.0f, 0.0f, 5.0f}, false},
  };
  for (const Case& c : cases) {
    MeshData m = BuildPrimitive(c.shape);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : m.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
      // Outward: the normal never points back towards the centre.
      if (c.closed) EXPECT_GE(glm::dot(v.normal, v.position), -1e-4f);
      else EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(hi[axis], c.extent[axis], 1e-4f) << static_cast<int>(c.shape) << " axis " << axis;
      EXPECT_NEAR(lo[axis], -c.extent[axis], 1e-4f) << static_cast<int>(c.shape) << " axis " << axis;
    }
    for (auto i : m.indices) ASSERT_LT(i, m.vertices.size());
  }
}

}  // namespace
}  // namespace rt
