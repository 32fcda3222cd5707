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

namespace rt::physics_detail {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// World pose of a transform with a local offset scaled by the object's scale.
btTransform WorldPose(const Transform& t, const Vec3& localOffset = Vec3(0));

enum class ObjectKind : uint8_t { Body, StaticCollider, BodyTrigger };

// Set as the user pointer of every collision object the physics module adds.
struct ObjectTag {
  ObjectKind kind = ObjectKind::Body;
  RigidBody* body = nullptr;     // Body and BodyTrigger
  Collider* collider = nullptr;  // the one collider of the object; nullptr for a compound of colliders
};

inline const ObjectTag* TagOf(const btCollisionObject* o) { return static_cast<const ObjectTag*>(o->getUserPointer()); }

struct ColliderData {
  Collider* owner = nullptr;
  std::unique_ptr<btCollisionShape> shape;  // the primitive, scaled by the object
  Vec3 builtScale{1, 1, 1};
  bool shapeDirty = true;
  RigidBody* body = nullptr;       // the body it moves with
  bool inBodyShape = false;        // a solid part of `body`'s shape
  std::unique_ptr<btCollisionObject> own;  // static colliders and triggers on bodies
  ObjectTag tag;
  uint64_t poseVersion = UINT64_MAX;  // transform version the own object was placed from
  // Compound parts: the local poses from the part up to (not including) the body's object.
  std::vector<std::pair<Vec3, Quat>> chain;
};

struct BodyData {
  RigidBody* owner = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  ObjectTag tag;
  std::vector<Collider*> parts;  // solid colliders in the shape, in child order
  bool shapeDirty = true;
  uint64_t syncedVersion = UINT64_MAX;  // transform version matching the body's pose
  int depth = 0;
  btTransform written;                  // pose last written to the transform
  Vec3 velocityBeforeStep{0, 0, 0};
  uint64_t serial = 0;
};

struct JointData {
  Joint* owner = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  RigidBody* bodyA = nullptr;
  RigidBody* bodyB = nullptr;  // as made; a change of connectedBody remakes the joint
  bool attached = false;
};

// Applies the settings of a body (mass, damping, gravity, kinematic flags) to its Bullet body.
void ApplyBodySettings(RigidBody& body, float dt);
btVector3 LocalInertia(const BodyData& data, float mass);

}  // namespace rt::physics_detail
