#pragma once
// Private to the physics module: the Bullet objects behind bodies, colliders and joints.
#include <btBulletDynamicsCommon.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
inline btTransform WorldPose(const Transform& t) {
#if defined(__SSE2__)
  // Bullet's matrix of the rotation (btMatrix3x3::setRotation) worked out four lanes at a time: each entry gets the
  // very operations Bullet gives it (IEEE arithmetic is exact lane by lane), in fewer instructions; every moved
  // kinematic bone is turned into a matrix each step.
  const Quat r = t.rotation();
  const Vec3 p = t.position();
  const float s = 2.f / (((r.x * r.x + r.y * r.y) + r.z * r.z) + r.w * r.w);
  const __m128 q = _mm_loadu_ps(&r.x);
  const __m128 scaled = _mm_mul_ps(q, _mm_set1_ps(s));  // xs, ys, zs
  const __m128 squares = _mm_mul_ps(q, scaled);         // xx, yy, zz
  // The diagonal, lanes (1 - (xx + zz), 1 - (xx + yy), 1 - (yy + zz)): the matrix's 1, 2 and 0.
  const __m128 diagonal =
      _mm_sub_ps(_mm_set1_ps(1.f), _mm_add_ps(_mm_shuffle_ps(squares, squares, _MM_SHUFFLE(0, 1, 0, 0)),
                                              _mm_shuffle_ps(squares, squares, _MM_SHUFFLE(0, 2, 1, 2))));
  // (xy, xz, yz) with (wz, wy, wx): their sums and differences are the entries off the diagonal.
  const __m128 products = _mm_mul_ps(_mm_shuffle_ps(q, q, _MM_SHUFFLE(0, 1, 0, 0)),
                                     _mm_shuffle_ps(scaled, scaled, _MM_SHUFFLE(0, 2, 2, 1)));
  const __m128 turns = _mm_mul_ps(_mm_shuffle_ps(q, q, _MM_SHUFFLE(3, 3, 3, 3)),
                                  _mm_shuffle_ps(scaled, scaled, _MM_SHUFFLE(0, 0, 1, 2)));
  const __m128 plus = _mm_add_ps(products, turns);   // xy + wz, xz + wy, yz + wx
  const __m128 minus = _mm_sub_ps(products, turns);  // xy - wz, xz - wy, yz - wx
  const __m128 zero = _mm_setzero_ps();
  const auto pick = [](__m128 a, __m128 b) { return _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)); };
  btTransform pose;
  _mm_storeu_ps(&pose.getBasis()[0][0], pick(_mm_shuffle_ps(diagonal, minus, _MM_SHUFFLE(0, 0, 2, 2)),
                                             _mm_shuffle_ps(plus, zero, _MM_SHUFFLE(0, 0, 1, 1))));
  _mm_storeu_ps(&pose.getBasis()[1][0], pick(_mm_shuffle_ps(plus, diagonal, _MM_SHUFFLE(0, 0, 0, 0)),
                                             _mm_shuffle_ps(minus, zero, _MM_SHUFFLE(0, 0, 2, 2))));
  _mm_storeu_ps(&pose.getBasis()[2][0], pick(_mm_shuffle_ps(minus, plus, _MM_SHUFFLE(2, 2, 1, 1)),
                                             _mm_shuffle_ps(diagonal, zero, _MM_SHUFFLE(0, 0, 1, 1))));
  pose.getOrigin().setValue(p.x, p.y, p.z);
  return pose;
#else
  return ToBt(t.position(), t.rotation());
#endif
}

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
