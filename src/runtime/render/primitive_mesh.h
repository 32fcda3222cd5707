#pragma once
// Triangle meshes of the unit primitives, built on the CPU.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/render/render_types.h"

namespace rt {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;  // unit, pointing out of the solid
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles
};

// detail: segments around the axis of round shapes, cells along each side of the plane.
MeshData BuildPrimitive(Primitive shape, int detail = 24);

}  // namespace rt
