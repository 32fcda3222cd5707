/*
 * Builds each unit primitive as a vertex list with outward normals and a triangle list wound
 * counter-clockwise seen from outside. Sphere and capsule turn a profile made of arcs about the y
 * axis, the cylinder turns a straight one and adds caps, and box and plane are laid out directly.
 * BuildPrimitive picks the builder and raises the detail to what it needs.
 */
#include "runtime/render/primitive_mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace rt {
namespace {

// Splits a quad along its a-c diagonal. The corners must go round the quad counter-clockwise,
// because both triangles keep that order.
void AddQuad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

MeshData Box() {
  MeshData m;
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    // Any axis not parallel to n will do. With v = n x u, u x v gives n back, so the corner order
    // below faces outward.
    glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    glm::vec3 v = glm::cross(n, u);
    // Every face has its own four vertices, 24 in all, so normals stay flat and edges sharp.
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
      m.vertices.push_back({0.5f * (n + c.x * u + c.y * v), n});
    AddQuad(m, base, base + 1, base + 2, base + 3);
  }
  return m;
}

// A surface of revolution about y: profile points (radius, y) with their 2D normals.
void AddRevolved(MeshData& m, int segments, const std::vector<glm::vec2>& profile,
                 const std::vector<glm::vec2>& normals) {
  auto base = static_cast<std::uint32_t>(m.vertices.size());
  const auto rows = static_cast<std::uint32_t>(profile.size());
  // One column more than there are segments: the last repeats the first angle, so the indices need
  // no wrap-around.
  for (int s = 0; s <= segments; ++s) {
    float a = glm::two_pi<float>() * s / segments;
    float ca = std::cos(a), sa = std::sin(a);
    for (std::uint32_t r = 0; r < rows; ++r) {
      glm::vec3 p(profile[r].x * ca, profile[r].y, profile[r].x * sa);
      glm::vec3 n(normals[r].x * ca, normals[r].y, normals[r].x * sa);
      m.vertices.push_back({p, glm::normalize(n)});
    }
  }
  for (int s = 0; s < segments; ++s)
    for (std::uint32_t r = 0; r + 1 < rows; ++r) {
      // Vertices are stored column by column. The profile must run from bottom to top, or this
      // order would face inward.
      std::uint32_t a = base + s * rows + r, b = base + (s + 1) * rows + r;
      AddQuad(m, a, a + 1, b + 1, b);
    }
}

// Rings of a rounded end: a quarter circle of radius 0.5 centred at height cy.
void AddArc(std::vector<glm::vec2>& p, std::vector<glm::vec2>& n, int segments, float cy,
            bool top) {
  // 24 segments give 6 steps of 15 degrees, hence 7 points. Both kinds of arc run upward, as
  // AddRevolved needs.
  const int steps = std::max(segments / 4, 2);
  for (int i = 0; i <= steps; ++i) {
    float t = glm::half_pi<float>() * i / steps;
    glm::vec2 d = top ? glm::vec2(std::cos(t), std::sin(t))
                      : glm::vec2(std::sin(t), -std::cos(t));
    p.push_back({0.5f * d.x, cy + 0.5f * d.y});
    n.push_back(d);
  }
}

MeshData Sphere(int segments) {
  std::vector<glm::vec2> p, n;
  AddArc(p, n, segments, 0.0f, false);
  // Both arcs contain the equator, so one copy is dropped; 24 segments leave 13 rows.
  p.pop_back();
  n.pop_back();
  AddArc(p, n, segments, 0.0f, true);
  MeshData m;
  AddRevolved(m, segments, p, n);
  return m;
}

MeshData Capsule(int segments) {
  std::vector<glm::vec2> p, n;
  // The equators stay separate here, half a unit below and above the centre, and the strip between
  // them forms the straight side.
  AddArc(p, n, segments, -0.5f, false);
  AddArc(p, n, segments, 0.5f, true);
  MeshData m;
  AddRevolved(m, segments, p, n);
  return m;
}

MeshData Cylinder(int segments) {
  MeshData m;
  AddRevolved(m, segments, {{0.5f, -1.0f}, {0.5f, 1.0f}}, {{1, 0}, {1, 0}});
  for (float y : {-1.0f, 1.0f}) {
    glm::vec3 n(0, y, 0);
    // Caps do not share the side's rim vertices, since their normals point along y.
    auto centre = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, n});
    for (int s = 0; s <= segments; ++s) {
      float a = glm::two_pi<float>() * s / segments;
      m.vertices.push_back({{0.5f * std::cos(a), y, 0.5f * std::sin(a)}, n});
    }
    // Counter-clockwise seen from outside, as every face: the top cap turns the other way round.
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s)
      if (y > 0.0f) m.indices.insert(m.indices.end(), {centre, centre + 2 + s, centre + 1 + s});
      else m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
  }
  return m;
}

MeshData Plane(int cells) {
  const int kCells = std::max(cells, 1);
  MeshData m;
  for (int z = 0; z <= kCells; ++z)
    for (int x = 0; x <= kCells; ++x)
      m.vertices.push_back(
          {{10.0f * x / kCells - 5.0f, 0.0f, 10.0f * z / kCells - 5.0f}, {0, 1, 0}});
  for (int z = 0; z < kCells; ++z)
    for (int x = 0; x < kCells; ++x) {
      // Each row holds kCells + 1 vertices, so adding that stride moves one row along z.
      std::uint32_t a = z * (kCells + 1) + x;
      AddQuad(m, a, a + kCells + 1, a + kCells + 2, a + 1);  // counter-clockwise seen from above
    }
  return m;
}

}  // namespace

MeshData BuildPrimitive(Primitive shape, int detail) {
  detail = std::max(detail, 1);
  switch (shape) {
    case Primitive::Box: return Box();
    // Round shapes get at least 8 segments, which also keeps the angle division away from zero.
    case Primitive::Sphere: return Sphere(std::max(detail, 8));
    case Primitive::Capsule: return Capsule(std::max(detail, 8));
    case Primitive::Cylinder: return Cylinder(std::max(detail, 8));
    case Primitive::Plane: return Plane(detail);
  }
  return Box();
}

}  // namespace rt
