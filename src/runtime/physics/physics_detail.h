#pragma once
// Private to the physics module: the Bullet objects behind bodies, colliders and joints.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/physics/collider.h"
#include "runtime/physics/joint.h"
#include "runtime/physics/rigid_body.h"
#include "runtime/scene/transform.h"

namespace rt::physics_detail {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// World pose of a transform with a local offset scaled by the object's scale.
btTransform WorldPose(const Transform& t, const Vec3& localOffset);
// World pose of a transform: the bodies' poses, every step.
inline btTransform WorldPose(const Transform& t) { return ToBt(t.position(), t.rotation()); }

enum class ObjectKind : uint8_t { Body, StaticCollider, BodyTrigger };

// Set as the user pointer of every collision object the physics module adds.
struct ObjectTag {
  ObjectKind kind = ObjectKind::Body;
  RigidBody* body = nullptr;     // Body and BodyTrigger
  Collider* collider = nullptr;  // the one collider of the object; nullptr for a compound of colliders
};

inline const ObjectTag* TagOf(const btCollisionObject* o) { return static_cast<const ObjectTag*>(o->getUserPointer()); }

// A collision object of a collider's own: static colliders and triggers that ride on bodies.
struct OwnObject {
  std::unique_ptr<btCollisionObject> object = std::make_unique<btCollisionObject>();
  ObjectTag tag;
  uint64_t poseVersion = UINT64_MAX;  // transform version it was placed from
};

struct ColliderData {
  std::unique_ptr<btCollisionShape> shape;  // the primitive, scaled by the object
  std::unique_ptr<OwnObject> own;
  RigidBody* body = nullptr;  // the body it moves with
  Vec3 builtScale{1, 1, 1};
  bool shapeDirty = true;
  bool inBodyShape = false;  // a solid part of `body`'s shape
};

// A part's local poses from its object up to (not including) the body's object.
using PartChain = std::vector<std::pair<Vec3, Quat>>;

// The shape of a body made of several parts, or of one part off the body's centre.
struct CompoundInfo {
  btCompoundShape shape{false};
  std::vector<Collider*> parts;  // in child order
  std::vector<PartChain> chains;  // parallel to parts
};

struct BodyData {
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<CompoundInfo> compound;
  ObjectTag tag;  // tag.collider: the one part when there is no compound
  uint64_t syncedVersion = UINT64_MAX;  // transform version matching the body's pose
  Vec3 velocityBeforeStep{0, 0, 0};
  uint32_t serial = 0;
  int depth = 0;
  bool shapeDirty = true;
  bool awakeAtWrite = true;  // a body that just fell asleep still gets its last pose written
  // A kinematic body whose transform may have ridden on a body written back after a step: Bullet has its pose at
  // the next push (the next step pushes it anyway), or sooner when something reads it (FollowTransform).
  bool posePending = false;
};

inline std::vector<Collider*> PartsOf(const BodyData& d) {
  if (d.compound) return d.compound->parts;
  if (d.tag.collider) return {d.tag.collider};
  return {};
}

struct JointData {
  std::unique_ptr<btTypedConstraint> constraint;
  RigidBody* bodyA = nullptr;
  RigidBody* bodyB = nullptr;  // as made; a change of connectedBody remakes the joint
  bool attached = false;
};

// Gives a kinematic body whose pose is pending its transform's pose now.
void FollowTransform(BodyData& data, const Transform& t);

// Applies the settings of a body (mass, damping, gravity, kinematic flags) to its Bullet body.
void ApplyBodySettings(RigidBody& body, float dt);
btVector3 LocalInertia(const BodyData& data, float mass);

}  // namespace rt::physics_detail
