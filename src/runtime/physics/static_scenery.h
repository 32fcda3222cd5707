#pragma once
// Private to the physics module: the world's solid static collision objects (ground, walls, posts) in a list of
// their own, for the queries that meet only the fixed scenery. Bullet's broadphase holds them among every bone
// and body of the bots; a query of the fixed scenery looks at these alone. A level holds a handful of them (3 to
// 12 on the shipped levels), so a plain list, each box tested as Bullet tests a leaf of its tree, is quicker to
// walk than a tree.
#include <btBulletCollisionCommon.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/core/math.h"

namespace rt::physics_detail {

class StaticScenery {
 public:
  // Brings the list in step with the solid static objects of `world` when `revision` (the world's scenery
  // revision, which moves whenever one of them may have come, gone, moved, been reshaped or become a trigger) is
  // not the one it was last brought in step with. Each object keeps its broadphase box; the start tests noted
  // before are forgotten.
  void Sync(const btCollisionWorld& world, uint64_t revision) {
    if (!synced_ || revision != revision_) Resync(world, revision);
  }

  // The boxes whose box, widened by the box `castMin`..`castMax` round the moving shape's centre, meets the box round
  // the segment from `from` to `to`: a bit each, in the list's order (every bit past the 64th box, which the walk
  // then tests again itself). With none, WalkSegment hands `ray` nothing, and a query need not set its walk up. The
  // widened boxes are kept for the next query with the same bits of `castMin` and `castMax` (the cameras sweep one
  // lens size).
  using BoxBits = uint64_t;
  BoxBits BoxesNear(const btVector3& from, const btVector3& to, const btVector3& castMin, const btVector3& castMax);
  // A box round `lowest`..`highest` (a box that meets none of the widened boxes) that meets none of them either,
  // grown along each axis by most of the room its boxes leave: false when there is too little room to keep.
  bool RoomAround(const btVector3& lowest, const btVector3& highest, const btVector3& castMin, const btVector3& castMax,
                  btVector3& roomMin, btVector3& roomMax);
  // Hands `ray` the broadphase proxy of each of the boxes `near` (BoxesNear's answer for the same segment and cast
  // box) that the segment crosses: the test Bullet's broadphase makes of each leaf, with the inverse direction, signs
  // and length that `ray` holds.
  void WalkSegment(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& ray, const btVector3& castMin,
                   const btVector3& castMax, BoxBits near);

  // Whether a sphere of `radius` at `origin` touches `object`, when a query asked it since the list was last
  // brought in step (the same bits of origin and radius); nothing when none did.
  std::optional<bool> Touching(Vec3 origin, float radius, const btCollisionObject* object) const;
  // Notes such an answer. The last few are kept: the cameras ask a few a frame, from the points they frame.
  void NoteTouching(Vec3 origin, float radius, const btCollisionObject* object, bool touching);

 private:
  struct Entry {
    btBroadphaseProxy* proxy;
    btVector3 min, max;  // its box when last in step
  };
  // An entry's box widened by the moving shape's: the bounds Bullet's ray test of a leaf is given.
  struct Widened {
    btVector3 bounds[2];
    btBroadphaseProxy* proxy;
  };
  void Resync(const btCollisionWorld& world, uint64_t revision);
  // The widened boxes for the moving shape's box `castMin`..`castMax`, made again (by Widen) when it changes.
  const std::vector<Widened>& WidenedBy(const btVector3& castMin, const btVector3& castMax);
  const std::vector<Widened>& Widen(const btVector3& castMin, const btVector3& castMax);
  // The same boxes four at a time, axis by axis, for BoxesNear's test of all of them together; `real` marks the
  // lanes that hold a box.
  using Lanes = float __attribute__((vector_size(16)));
  using LaneMask = int32_t __attribute__((vector_size(16)));
  struct FourBoxes {
    Lanes min[3], max[3];
    LaneMask real;
  };

  struct StartTouch {
    Vec3 origin;
    float radius;
    const btCollisionObject* object;
    bool touching;
  };

  std::vector<Entry> entries_;
  std::vector<Widened> widened_;  // by castMin_..castMax_, when widenedValid_
  std::vector<FourBoxes> widenedFours_;  // the same
  float castMin_[3] = {}, castMax_[3] = {};
  bool widenedValid_ = false;
  std::array<StartTouch, 16> touches_;
  size_t touchCount_ = 0, nextTouch_ = 0;
  uint64_t revision_ = 0;
  bool synced_ = false;
};

}  // namespace rt::physics_detail
