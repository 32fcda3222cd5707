// Joints in the Bullet world: made once both bodies are simulated, with their rest pose as made.
#include <algorithm>

#include "runtime/core/log.h"
#include "runtime/physics/character_joint.h"
#include "runtime/physics/hinge_joint.h"
#include "runtime/physics/physics_world.h"
#include "runtime/physics/world_impl.h"
#include "runtime/scene/scene_object.h"

namespace rt::physics_detail {
namespace {

btVector3 Unit(const Vec3& v, const btVector3& fallback) {
  btVector3 b = ToBt(v);
  return b.length2() > 1e-12f ? b.normalized() : fallback;
}

// A frame whose columns are (x, y, z) = (first, z cross first, second made perpendicular).
btMatrix3x3 Basis(const btVector3& first, const btVector3& second) {
  btVector3 x = first;
  btVector3 z = second - x * x.dot(second);
  if (z.length2() < 1e-8f) {
    btVector3 other = std::abs(x.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
    z = other - x * x.dot(other);
  }
  z.normalize();
  btVector3 y = z.cross(x);
  return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

}  // namespace

void WorldImpl::AddJoint(Joint& j) {
  j.data_ = std::make_unique<JointData>();
  joints.push_back(&j);
  jointsDirty = true;
  PhysicsWorld::Get().Retain();
}

void WorldImpl::RemoveJoint(Joint& j) {
  if (!j.data_) return;
  DropJoint(*j.data_);
  j.data_.reset();
  joints.erase(std::remove(joints.begin(), joints.end(), &j), joints.end());
  PhysicsWorld::Get().Release();  // may free this world: nothing after
}

void WorldImpl::DropJoint(JointData& d) {
  if (!d.constraint) return;
  world.removeConstraint(d.constraint.get());
  d.constraint.reset();
  // Waking lets bodies held up by the joint fall.
  if (d.bodyA && d.bodyA->data()) d.bodyA->data()->body->activate(true);
  if (d.bodyB && d.bodyB->data()) d.bodyB->data()->body->activate(true);
  d.bodyA = d.bodyB = nullptr;
}

void WorldImpl::DropJointsOf(const RigidBody& body) {
  for (Joint* j : joints) {
    JointData& d = *j->data_;
    if (d.constraint && (d.bodyA == &body || d.bodyB == &body)) {
      DropJoint(d);
      jointsDirty = true;  // made again when the body comes back
    }
  }
}

void WorldImpl::MakeJoint(Joint& j) {
  JointData& d = *j.data_;
  RigidBody* a = j.object().GetComponent<RigidBody>();
  RigidBody* b = j.connectedBody.get();
  if (!a) {
    Log::WarningOnce("A joint needs a rigid body on its own object", &j.object());
    return;
  }
  if (a == b) {
    Log::WarningOnce("A joint cannot connect a body to itself", &j.object());
    return;
  }
  if (!a->data() || (b && !b->data())) return;  // waits until both bodies are simulated
  btRigidBody& ra = *a->data()->body;
  btTransform poseA = WorldPose(a->transform());
  btVector3 pivot = ToBt(j.anchor * a->transform().lossyScale());
  btVector3 axis = Unit(j.axis, btVector3(1, 0, 0));

  btTransform frameA;
  frameA.setOrigin(pivot);
  std::unique_ptr<btTypedConstraint> made;
  if (auto* cj = dynamic_cast<CharacterJoint*>(&j)) {
    // Twist about x; swing1 about z (the swing axis), swing2 about y. Uneven twist limits turn the frame.
    btVector3 swing = Unit(cj->swingAxis, btVector3(0, 1, 0));
    frameA.setBasis(Basis(axis, swing));
    float low = std::min(cj->lowTwistLimit, cj->highTwistLimit) * kDegToRad;
    float high = std::max(cj->lowTwistLimit, cj->highTwistLimit) * kDegToRad;
    btTransform twistMiddle(btQuaternion(btVector3(1, 0, 0), -(low + high) * 0.5f));
    btTransform frameB = (b ? WorldPose(b->transform()).inverse() : btTransform::getIdentity()) * poseA * frameA;
    btTransform frameATurned = frameA * twistMiddle;
    // With no connected body the pivot is held where it is now, in world space.
    btRigidBody& rb = b ? *b->data()->body : btTypedConstraint::getFixedBody();
    auto c = std::make_unique<btConeTwistConstraint>(ra, rb, frameATurned, frameB);
    c->setLimit(std::max(0.f, cj->swing1Limit) * kDegToRad, std::max(0.f, cj->swing2Limit) * kDegToRad,
                (high - low) * 0.5f, 1.0f, 0.3f, 1.0f);
    made = std::move(c);
  } else if (auto* hj = dynamic_cast<HingeJoint*>(&j)) {
    // Bullet turns a hinge about the frame's z.
    btMatrix3x3 basis = Basis(axis, btVector3(0, 1, 0));
    btVector3 x = basis.getColumn(1), y = basis.getColumn(2);
    frameA.setBasis(btMatrix3x3(x.x(), y.x(), axis.x(), x.y(), y.y(), axis.y(), x.z(), y.z(), axis.z()));
    btTransform frameB = (b ? WorldPose(b->transform()).inverse() : btTransform::getIdentity()) * poseA * frameA;
    btRigidBody& rb = b ? *b->data()->body : btTypedConstraint::getFixedBody();
    auto c = std::make_unique<btHingeConstraint>(ra, rb, frameA, frameB, false);
    if (hj->useLimits) c->setLimit(std::min(hj->minLimit, hj->maxLimit) * kDegToRad, std::max(hj->minLimit, hj->maxLimit) * kDegToRad);
    made = std::move(c);
  } else {
    return;
  }
  world.addConstraint(made.get(), !j.enableCollision);
  d.constraint = std::move(made);
  d.bodyA = a;
  d.bodyB = b;
}

}  // namespace rt::physics_detail
