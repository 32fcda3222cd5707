/*
 * Checks the generated unit shapes: their size, normals, index range and triangle winding. Each
 * property is computed from the vertices and indices that BuildPrimitive returns, so the tests
 * hold for any tessellation that keeps to the same rules.
 */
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
    // The bounds start inverted so the first vertex sets both.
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
      // Curved shapes reach their full extent only if the tessellation puts a vertex at the end of
      // each axis; a chord falling short of it would fail here.
      EXPECT_NEAR(hi[axis], c.extent[axis], 1e-4f) << static_cast<int>(c.shape) << " axis " << axis;
      EXPECT_NEAR(lo[axis], -c.extent[axis], 1e-4f) << static_cast<int>(c.shape) << " axis " << axis;
    }
    for (auto i : m.indices) ASSERT_LT(i, m.vertices.size());
  }
}

// Triangles wind counter-clockwise seen from the side their normals face, so back faces can be skipped.
TEST(PrimitiveMeshTest, EveryTriangleFacesTheWayItsNormalsPoint) {
  // Several detail levels are tried because the index pattern depends on the number of segments,
  // and a winding mistake may show at only some of them.
  for (Primitive shape : {Primitive::Box, Primitive::Sphere, Primitive::Capsule, Primitive::Cylinder, Primitive::Plane})
    for (int detail : {1, 10, 24}) {
      const MeshData m = BuildPrimitive(shape, detail);
      int wrong = 0;
      // Written as i + 2 < size because size() - 2 is unsigned and would wrap around for an empty
      // list.
      for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                         &c = m.vertices[m.indices[i + 2]];
        // The cross product points at a viewer who sees a, b, c counter-clockwise: (0,0,0),
        // (1,0,0), (0,1,0) gives (0,0,1).
        const glm::vec3 facing = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(facing) < 1e-6f) continue;  // a sliver at a pole
        // The three normals are summed because on a curved surface they differ from corner to
        // corner.
        if (glm::dot(facing, a.normal + b.normal + c.normal) <= 0.0f) ++wrong;
      }
      EXPECT_EQ(wrong, 0) << "shape " << static_cast<int>(shape) << " detail " << detail;
    }
}

}  // namespace
}  // namespace rt
