#include "runtime/physics/physics_query.h"

#include <algorithm>
#include <vector>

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

RigidBody* BodyCarrying(const SceneObject& object) {
  for (const Transform* t = &object.transform; t; t = t->parent())
    if (RigidBody* body = t->object().GetComponent<RigidBody>(); body && body->isActiveAndEnabled()) return body;
  return nullptr;
}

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
  if (tag.collider) return tag.collider;
  if (tag.kind != ObjectKind::Body || !tag.body || !tag.body->data()) return nullptr;
  const physics_detail::BodyData& data = *tag.body->data();
  if (!data.compound || part < 0 || part >= static_cast<int>(data.compound->parts.size())) return nullptr;
  return data.compound->parts[static_cast<size_t>(part)];
}

// Which collision objects a query may meet: the filter's layers, less the ignored object and its body, less
// what the query starts inside.
class Admission {
 public:
  explicit Admission(const QueryFilter& filter) : filter_(filter) {
    if (filter.ignore) ignoredBody_ = BodyCarrying(*filter.ignore);
  }

  bool Admits(const btCollisionObject* object) const {
    const ObjectTag* tag = TagOf(object);
    if (!tag || !(LayerOf(*tag) & filter_.layers)) return false;
    if (std::find(startInside_.begin(), startInside_.end(), object) != startInside_.end()) return false;
    if (!filter_.ignore) return true;
    if (tag->body && tag->body == ignoredBody_) return false;
    const SceneObject* owner = tag->collider ? &tag->collider->object() : tag->body ? &tag->body->object() : nullptr;
    return !owner || !owner->transform.IsChildOf(filter_.ignore->transform);
  }

  // Notes every admitted object that a sphere of `radius` at `origin` already touches.
  void NoteStartOverlaps(btCollisionWorld& world, Vec3 origin, float radius) {
    struct Collect : btCollisionWorld::ContactResultCallback {
      Admission* self;
      btCollisionObject* probe;
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        return self->Admits(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      }
      btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                               const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() > 0) return 0;
        const btCollisionObject* other = a->getCollisionObject() == probe ? b->getCollisionObject()
                                                                            : a->getCollisionObject();
        if (std::find(self->startInside_.begin(), self->startInside_.end(), other) == self->startInside_.end())
          self->startInside_.push_back(other);
        return 0;
      }
    };
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(origin)));
    Collect collect;
    collect.self = this;
    collect.probe = &probe;
    world.contactTest(&probe, collect);
  }

 private:
  const QueryFilter& filter_;
  RigidBody* ignoredBody_ = nullptr;
  std::vector<const btCollisionObject*> startInside_;
};

QueryHit HitOn(const btCollisionObject* object, int part, Vec3 point, Vec3 normal, float distance) {
  QueryHit hit;
  hit.collider = ColliderMet(*TagOf(object), part);
  hit.point = point;
  hit.normal = normal;
  hit.distance = distance;
  return hit;
}

// Bullet's closest-hit callback of a ray or a sweep, admitting only what the query may meet and noting the part.
template <class Callback, class Result>
struct Closest : Callback {
  using Callback::Callback;
  const Admission* admission = nullptr;
  int part = -1;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return admission->Admits(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(Result& result, bool normalInWorldSpace) override {
    part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return Callback::addSingleResult(result, normalInWorldSpace);
  }
};

// The world to ask and the unit direction, or nothing when there is no question to answer.
btDiscreteDynamicsWorld* WorldFor(Vec3& direction, float maxDistance) {
  physics_detail::WorldImpl* impl = physics_detail::WorldImpl::Existing();
  float length = glm::length(direction);
  if (!impl || !(length > 1e-6f) || !(maxDistance > 0)) return nullptr;
  direction /= length;
  return &impl->world;
}

}  // namespace

uint64_t StaticSceneryRevision() {
  const physics_detail::WorldImpl* impl = physics_detail::WorldImpl::Existing();
  return impl ? impl->sceneryRevision : 0;
}

std::optional<QueryHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, const QueryFilter& filter) {
  btDiscreteDynamicsWorld* world = WorldFor(direction, maxDistance);
  if (!world) return std::nullopt;
  Admission admission(filter);
  admission.NoteStartOverlaps(*world, origin, kRayRadius);
  Vec3 end = origin + direction * maxDistance;
  Closest<btCollisionWorld::ClosestRayResultCallback, btCollisionWorld::LocalRayResult> closest(ToBt(origin), ToBt(end));
  closest.admission = &admission;
  world->rayTest(ToBt(origin), ToBt(end), closest);
  if (!closest.hasHit()) return std::nullopt;
  return HitOn(closest.m_collisionObject, closest.part, FromBt(closest.m_hitPointWorld),
               glm::normalize(FromBt(closest.m_hitNormalWorld)), closest.m_closestHitFraction * maxDistance);
}

std::optional<QueryHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                   const QueryFilter& filter) {
  btDiscreteDynamicsWorld* world = WorldFor(direction, maxDistance);
  if (!world || !(radius > 0)) return std::nullopt;
  Admission admission(filter);
  admission.NoteStartOverlaps(*world, origin, radius);
  Vec3 end = origin + direction * maxDistance;
  btSphereShape sphere(radius);
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(end));
  Closest<btCollisionWorld::ClosestConvexResultCallback, btCollisionWorld::LocalConvexResult> closest(
      from.getOrigin(), to.getOrigin());
  closest.admission = &admission;
  world->convexSweepTest(&sphere, from, to, closest);
  if (!closest.hasHit()) return std::nullopt;
  return HitOn(closest.m_hitCollisionObject, closest.part, FromBt(closest.m_hitPointWorld),
               glm::normalize(FromBt(closest.m_hitNormalWorld)), closest.m_closestHitFraction * maxDistance);
}

}  // namespace rt
