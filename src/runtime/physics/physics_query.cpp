#include "runtime/physics/physics_query.h"

#include <algorithm>
#include <optional>
#include <type_traits>

#include "runtime/core/same_bits.h"
#include "runtime/physics/physics_world.h"
#include "runtime/physics/world_impl.h"

namespace rt {

namespace {

using physics_detail::FromBt;
using physics_detail::ObjectKind;
using physics_detail::ObjectTag;
using physics_detail::TagOf;
using physics_detail::ToBt;

constexpr float kRayRadius = 1e-4f;  // the start test of a ray: a point, as near as Bullet measures one

// The search starts at the object itself and steps over inactive bodies, so a disabled body does
// not hide an active one further up.
RigidBody* BodyCarrying(const SceneObject& object) {
  for (const Transform* t = &object.transform; t; t = t->parent())
    if (RigidBody* body = t->object().GetComponent<RigidBody>(); body && body->isActiveAndEnabled()) return body;
  return nullptr;
}

// An object has exactly one layer, worked out at query time, so a body that turns kinematic or a
// collider that becomes a trigger is filtered by its present state.
uint32_t LayerOf(const ObjectTag& tag) {
  switch (tag.kind) {
    case ObjectKind::BodyTrigger:
      return kTriggerLayer;
    case ObjectKind::StaticCollider:
      return tag.collider && tag.collider->isTrigger() ? kTriggerLayer : kStaticLayer;
    case ObjectKind::Body:
      return tag.body && tag.body->isKinematic() ? kKinematicLayer : kDynamicLayer;
  }
  return 0;
}

// The collider a hit names: the object's own, or the part of a body's compound shape that was met.
Collider* ColliderMet(const ObjectTag& tag, int part) {
  // A body with a single part and no compound names its collider in the tag, so the part index
  // matters only for compounds.
  if (tag.collider) return tag.collider;
  if (tag.kind != ObjectKind::Body || !tag.body || !tag.body->data()) return nullptr;
  const physics_detail::BodyData& data = *tag.body->data();
  // part is -1 when Bullet gave no shape info; such a hit on a compound has no collider to name
  // and yields nullptr.
  if (!data.compound || part < 0 || part >= static_cast<int>(data.compound->parts.size())) return nullptr;
  return data.compound->parts[static_cast<size_t>(part)];
}

// Which collision objects a query may meet: the filter's layers, less the ignored object and its body.
class Admission {
 public:
  explicit Admission(const QueryFilter& filter) : filter_(filter) {}

  bool Admits(const btCollisionObject* object) const {
    const ObjectTag* tag = TagOf(object);
    if (!tag || !(LayerOf(*tag) & filter_.layers)) return false;
    if (!filter_.ignore) return true;
    if (tag->body && tag->body == IgnoredBody()) return false;
    const SceneObject* owner = tag->collider ? &tag->collider->object() : tag->body ? &tag->body->object() : nullptr;
    return !owner || !owner->transform.IsChildOf(filter_.ignore->transform);
  }

  // Only the fixed scenery: the scenery's own list holds all that such a query can meet.
  bool FixedSceneryOnly() const { return filter_.layers == kStaticLayer; }

 private:
  RigidBody* IgnoredBody() const {
    if (!ignoredBodyFound_) ignoredBody_ = BodyCarrying(*filter_.ignore);
    ignoredBodyFound_ = true;
    return ignoredBody_;
  }

  const QueryFilter& filter_;
  mutable RigidBody* ignoredBody_ = nullptr;  // looked up at the first body met
  mutable bool ignoredBodyFound_ = false;
};

// Whether a sphere of `radius` at the query's origin already touches an object, by Bullet's discrete contact test
// behind a test of the object's broadphase box, as Bullet's contact test of a whole world makes them. A query of the
// fixed scenery keeps its answers there until the scenery changes: the cameras that frame one target ask from the
// same point, and a still target's cameras frame after frame. The probe is made at the first contact test.
class StartTest {
 public:
  StartTest(btCollisionWorld& world, Vec3 origin, float radius, physics_detail::StaticScenery* known)
      : world_(world), known_(known), origin_(origin), radius_(radius) {
    const btVector3 centre = ToBt(origin), extent(radius, radius, radius);  // the box the sphere's shape gives
    bounds_ = btDbvtVolume::FromMM(centre - extent, centre + extent);
  }

  bool Touches(const btCollisionObject* object, const btDbvtVolume& box) {
    if (!Intersect(box, bounds_)) return false;
    if (known_)
      if (std::optional<bool> touching = known_->Touching(origin_, radius_, object)) return *touching;
    const bool touching = ContactTest(object);
    if (known_) known_->NoteTouching(origin_, radius_, object, touching);
    return touching;
  }

 private:
  bool ContactTest(const btCollisionObject* object) {
    if (std::optional<bool> clear = ClearlyTouchingBox(*object)) return *clear;
    if (!probe_) probe_.emplace(ToBt(origin_), radius_);
    struct Touch : btCollisionWorld::ContactResultCallback {
      bool touching = false;
      btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                               const btCollisionObjectWrapper*, int, int) override {
        if (!(point.getDistance() > 0)) touching = true;  // any point not apart (a NaN too)
        return 0;
      }
    } touch;
    world_.contactPairTest(&probe_->object, const_cast<btCollisionObject*>(object), touch);
    return touch.touching;
  }

  // The answer Bullet's contact test gives for a box, found without it where the sphere is plainly apart from
  // the box or plainly into it: Bullet takes the box as its inner box rounded by its margin and the sphere as its
  // centre rounded by its radius, and, while the centre lies outside the inner box, measures the distance between
  // the two exactly enough that a gap or an overlap wider than kPlain never comes out the other way. Nothing near
  // the surface, with the centre at or inside the inner box, for any other shape, or for a sphere much smaller
  // than the box's margin (a ray's point, whose answers Bullet works out otherwise): Bullet is asked.
  std::optional<bool> ClearlyTouchingBox(const btCollisionObject& object) const {
    constexpr btScalar kPlain = 0.005f, kLeastRadius = 0.05f;
    const btCollisionShape* shape = object.getCollisionShape();
    if (!(radius_ >= kLeastRadius) || shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return std::nullopt;
    const auto* box = static_cast<const btBoxShape*>(shape);
    const btVector3 inner = box->getHalfExtentsWithoutMargin();
    const btVector3 local = object.getWorldTransform().invXform(ToBt(origin_));
    btVector3 outside(0, 0, 0);
    for (int i = 0; i < 3; ++i) outside[i] = std::max(btFabs(local[i]) - inner[i], btScalar(0));
    const btScalar fromInner = outside.length();
    if (!(fromInner > kPlain)) return std::nullopt;
    const btScalar gap = fromInner - (radius_ + box->getMargin());
    if (gap > kPlain) return false;
    if (gap < -kPlain) return true;
    return std::nullopt;
  }

  struct Probe {
    Probe(const btVector3& origin, float radius) : sphere(radius) {
      object.setCollisionShape(&sphere);
      object.setWorldTransform(btTransform(btQuaternion::getIdentity(), origin));
    }
    btSphereShape sphere;
    btCollisionObject object;
  };

  btCollisionWorld& world_;
  physics_detail::StaticScenery* known_;
  const Vec3 origin_;
  const float radius_;
  btDbvtVolume bounds_;
  std::optional<Probe> probe_;
};

// Bullet's closest-hit callback of a ray or a sweep, noting the part of a compound met.
template <class Callback, class Result>
struct Closest : Callback {
  using Callback::Callback;
  int part = -1;
  btScalar addSingleResult(Result& result, bool normalInWorldSpace) override {
    part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return Callback::addSingleResult(result, normalInWorldSpace);
  }
};
using ClosestRay = Closest<btCollisionWorld::ClosestRayResultCallback, btCollisionWorld::LocalRayResult>;
using ClosestSweep = Closest<btCollisionWorld::ClosestConvexResultCallback, btCollisionWorld::LocalConvexResult>;

// One query's walk along its segment, as Bullet's own ray and sweep tests walk it: the broadphase (or the fixed
// scenery's own list) hands over each object whose box the segment crosses, and an admitted one the query does not
// start inside is tested by the narrow phase. Asking what the query starts inside only of the objects along the
// segment, rather than first of every object round the origin, gives the same nearest hit.
template <class Best>
class Walk : public btBroadphaseRayCallback {
 public:
  Walk(const btVector3& from, const btVector3& to, bool sweep, const Admission& admission, StartTest& start, Best& best)
      : from_(btMatrix3x3::getIdentity(), from),
        to_(btMatrix3x3::getIdentity(), to),
        admission_(admission),
        start_(start),
        best_(best) {
    // The inverse direction, signs and length as Bullet's own ray and sweep tests work them out.
    btVector3 along = to - from;
    btVector3 direction = sweep && along.fuzzyZero() ? btVector3(0, 0, 0) : along.normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0;
    }
    m_lambda_max = direction.dot(along);
  }

  // `scenery`: the fixed scenery's own list when the query meets nothing else, else null for the whole broadphase.
  // `castMin`..`castMax`: the moving shape's box round its centre (nothing for a ray).
  // `near`: the boxes of the fixed scenery's list near the segment, when it walks that list.
  void Run(physics_detail::WorldImpl& world, physics_detail::StaticScenery* scenery, const btVector3& castMin,
           const btVector3& castMax, physics_detail::StaticScenery::BoxBits near) {
    if (scenery)
      scenery->WalkSegment(from_.getOrigin(), to_.getOrigin(), *this, castMin, castMax, near);
    else
      world.broadphase.rayTest(from_.getOrigin(), to_.getOrigin(), *this, castMin, castMax);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (best_.m_closestHitFraction == btScalar(0)) return false;  // nothing comes nearer than the start
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!admission_.Admits(object)) return true;
    if (start_.Touches(object, static_cast<const btDbvtProxy*>(proxy)->leaf->volume)) return true;  // passed through
    NarrowPhase(object, best_);
    return true;
  }

 protected:
  virtual void NarrowPhase(btCollisionObject* object, Best& best) const = 0;
  const btTransform from_, to_;

 private:
  const Admission& admission_;
  StartTest& start_;
  Best& best_;
};

class RayWalk final : public Walk<ClosestRay> {
 public:
  using Walk::Walk;

 private:
  void NarrowPhase(btCollisionObject* object, ClosestRay& best) const override {
    btCollisionWorld::rayTestSingle(from_, to_, object, object->getCollisionShape(), object->getWorldTransform(), best);
  }
};

class SweepWalk final : public Walk<ClosestSweep> {
 public:
  SweepWalk(float radius, const btVector3& from, const btVector3& to, const Admission& admission, StartTest& start,
            ClosestSweep& best)
      : Walk(from, to, true, admission, start, best), radius_(radius) {}

 private:
  void NarrowPhase(btCollisionObject* object, ClosestSweep& best) const override {
    if (!sphere_) sphere_.emplace(radius_);  // made for the first object tested: most sweeps test none
    btCollisionWorld::objectQuerySingle(&*sphere_, from_, to_, object, object->getCollisionShape(),
                                        object->getWorldTransform(), best, 0);
  }
  const float radius_;
  mutable std::optional<btSphereShape> sphere_;
};

// The fixed scenery's own list, in step, for a query that meets nothing else; null for any other.
physics_detail::StaticScenery* FixedSceneryFor(physics_detail::WorldImpl& world, const Admission& admission) {
  if (!admission.FixedSceneryOnly()) return nullptr;
  world.staticScenery.Sync(world.world, world.sceneryRevision);
  return &world.staticScenery;
}

QueryHit HitOn(const btCollisionObject* object, int part, Vec3 point, Vec3 normal, float distance) {
  QueryHit hit;
  hit.collider = ColliderMet(*TagOf(object), part);
  hit.point = point;
  hit.normal = normal;
  hit.distance = distance;
  return hit;
}

// Whether `p` lies in the box `min`..`max` on every axis (a NaN does not).
bool Within(const btVector3& p, const Vec3& min, const Vec3& max) {
  return p.x() >= min.x && p.y() >= min.y && p.z() >= min.z && p.x() <= max.x && p.y() <= max.y && p.z() <= max.z;
}

// The world to ask and the unit direction, or nothing when there is no question to answer.
physics_detail::WorldImpl* WorldFor(Vec3& direction, float maxDistance) {
  physics_detail::WorldImpl* impl = physics_detail::WorldImpl::Existing();
  float length = glm::length(direction);
  if (!impl || !(length > 1e-6f) || !(maxDistance > 0)) return nullptr;
  direction /= length;
  return impl;
}

// The walk of a ray or a sweep, apart from the queries that make it: most queries of the fixed scenery end at the
// box test before it, and do not set up its state. `radius`: the sweep's (the start test's point for a ray).
const btCollisionObject* ObjectMet(const ClosestRay& best) { return best.m_collisionObject; }
const btCollisionObject* ObjectMet(const ClosestSweep& best) { return best.m_hitCollisionObject; }

template <class Best>
[[gnu::noinline]] std::optional<QueryHit> Walked(physics_detail::WorldImpl& world,
                                                 physics_detail::StaticScenery* scenery, const Admission& admission,
                                                 Vec3 origin, float radius, const btVector3& from, const btVector3& to,
                                                 float maxDistance, physics_detail::StaticScenery::BoxBits near) {
  StartTest start(world.world, origin, radius, scenery);
  Best closest(from, to);
  if constexpr (std::is_same_v<Best, ClosestRay>) {
    const btVector3 none(0, 0, 0);
    RayWalk(from, to, false, admission, start, closest).Run(world, scenery, none, none, near);
  } else {
    // The sphere's box round its centre, as Bullet's sweep works it out for a shape that does not turn.
    const btVector3 castMax(radius, radius, radius), castMin = -castMax;
    SweepWalk(radius, from, to, admission, start, closest).Run(world, scenery, castMin, castMax, near);
  }
  if (!closest.hasHit()) return std::nullopt;
  return HitOn(ObjectMet(closest), closest.part, FromBt(closest.m_hitPointWorld),
               glm::normalize(FromBt(closest.m_hitNormalWorld)), closest.m_closestHitFraction * maxDistance);
}

}  // namespace

uint64_t StaticSceneryRevision() {
  const physics_detail::WorldImpl* impl = physics_detail::WorldImpl::Existing();
  return impl ? impl->sceneryRevision : 0;
}

std::optional<QueryHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, const QueryFilter& filter) {
  physics_detail::WorldImpl* world = WorldFor(direction, maxDistance);
  if (!world) return std::nullopt;
  Admission admission(filter);
  physics_detail::StaticScenery* scenery = FixedSceneryFor(*world, admission);
  const btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance), none(0, 0, 0);
  const physics_detail::StaticScenery::BoxBits near = scenery ? scenery->BoxesNear(from, to, none, none) : 0;
  if (scenery && near == 0) return std::nullopt;
  return Walked<ClosestRay>(*world, scenery, admission, origin, kRayRadius, from, to, maxDistance, near);
}

namespace {

// A sweep, and the room its caller keeps when it has one.
std::optional<QueryHit> Swept(Vec3 origin, float radius, Vec3 direction, float maxDistance, const QueryFilter& filter,
                              SceneryRoom* room) {
  physics_detail::WorldImpl* world = WorldFor(direction, maxDistance);
  if (!world || !(radius > 0)) return std::nullopt;
  const btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
  // A sweep whose ends both lie in the room: its box round the segment lies in it too, and the room meets no box.
  if (room && filter.layers == kStaticLayer && room->revision == world->sceneryRevision &&
      SameBits(room->radius, radius) && Within(from, room->min, room->max) && Within(to, room->min, room->max))
    return std::nullopt;
  Admission admission(filter);
  physics_detail::StaticScenery* scenery = FixedSceneryFor(*world, admission);
  // The sphere's box round its centre, as Bullet's sweep works it out for a shape that does not turn.
  const btVector3 castMax(radius, radius, radius), castMin = -castMax;
  // Most sweeps of the fixed scenery (the cameras', in the open) pass near no box: their walk would meet nothing.
  const physics_detail::StaticScenery::BoxBits near = scenery ? scenery->BoxesNear(from, to, castMin, castMax) : 0;
  if (scenery && near == 0) {
    // Near the scenery there is seldom room: the next few sweeps do not look for it.
    constexpr int kWaitsAfterNoRoom = 8;
    if (room && room->waits > 0) {
      --room->waits;
    } else if (room) {
      btVector3 lowest = from, highest = from, roomMin, roomMax;
      lowest.setMin(to);
      highest.setMax(to);
      if (scenery->RoomAround(lowest, highest, castMin, castMax, roomMin, roomMax))
        *room = {FromBt(roomMin), FromBt(roomMax), radius, world->sceneryRevision, 0};
      else
        *room = {{0, 0, 0}, {0, 0, 0}, 0, 0, kWaitsAfterNoRoom};
    }
    return std::nullopt;
  }
  return Walked<ClosestSweep>(*world, scenery, admission, origin, radius, from, to, maxDistance, near);
}

}  // namespace

std::optional<QueryHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                   const QueryFilter& filter) {
  return Swept(origin, radius, direction, maxDistance, filter, nullptr);
}

std::optional<QueryHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                   const QueryFilter& filter, SceneryRoom& room) {
  return Swept(origin, radius, direction, maxDistance, filter, &room);
}

}  // namespace rt
