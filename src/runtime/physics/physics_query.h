#pragma once
// Questions asked of the physics world between steps: the first shape a ray or a moving sphere meets.
// They read the world as the last physics step left it.
#include <cstdint>
#include <optional>

#include "runtime/core/math.h"

namespace rt {

class Collider;
class SceneObject;

// What a collision object is, for filtering queries.
enum QueryLayer : uint32_t {
  kStaticLayer = 1u << 0,     // solid colliders with no body above them: ground, walls, posts
  kKinematicLayer = 1u << 1,  // solid parts of bodies moved by their transforms
  kDynamicLayer = 1u << 2,    // solid parts of bodies moved by the physics
  kTriggerLayer = 1u << 3,    // trigger volumes, on a body or not
};
inline constexpr uint32_t kSceneryLayers = kStaticLayer | kKinematicLayer;

struct QueryFilter {
  uint32_t layers = kSceneryLayers;
  // Passed through: this object and everything under it, and the body it moves with.
  const SceneObject* ignore = nullptr;
};

struct QueryHit {
  Collider* collider = nullptr;  // the collider met
  Vec3 point{0, 0, 0};           // where the ray or the sphere's surface touches it
  Vec3 normal{0, 0, 0};          // the surface's normal there, facing the query
  float distance = 0;            // how far the origin (the sphere's centre) travelled to the touch
};

// The closest shape the ray from `origin` along `direction` meets within `maxDistance`. A shape that already
// holds the origin is passed through, so a query from inside a trigger or a wall looks past it.
std::optional<QueryHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, const QueryFilter& filter = {});
// The same for a sphere of `radius` moved from `origin`: a shape the sphere overlaps at its start is passed
// through. The centre at `origin + direction * distance` keeps the sphere outside what it met.
std::optional<QueryHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                   const QueryFilter& filter = {});

// Room in the fixed scenery found empty round a sweep that met nothing, kept by a caller whose sweeps go on near
// one another (a camera's line of sight, frame after frame): a later sweep of the fixed scenery alone with the same
// radius, whose ends both lie in the room while the scenery is unchanged, meets nothing either.
struct SceneryRoom {
  Vec3 min{0, 0, 0}, max{0, 0, 0};
  float radius = 0;       // the sweeps' it holds for
  uint64_t revision = 0;  // the scenery's, when found; 0: none found
  int waits = 0;          // sweeps that meet nothing to make before looking for room again, after none was found
};
// SphereCast that asks `room` first and, where a sweep of the fixed scenery meets nothing, finds it anew.
std::optional<QueryHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                   const QueryFilter& filter, SceneryRoom& room);

// Changes whenever what a query of the fixed scenery (kStaticLayer) can meet may have changed: a static collider
// added, removed, moved, reshaped or made a trigger, a body come or gone, or a world made anew. Such a query
// asked again with the same revision, the same hierarchy (SceneObject::parentChanges()) and the same arguments
// has the same answer.
uint64_t StaticSceneryRevision();

}  // namespace rt
