/*
 * Keeps a body component's settings, velocities and pose in step with its Bullet counterpart.
 * While the body is enabled, `data_` links it to the world; without that link, setters only store
 * values and poses come from the transform. Setting changes go through ApplyBodySettings, which
 * writes the whole set to Bullet again, and pose changes go to the transform first and then
 * through Place. Bullet holds the velocities of a simulated dynamic body; for a kinematic or
 * absent one they wait in `pending_`.
 */
#include "runtime/physics/rigid_body.h"

#include <cmath>

#include "runtime/assets/registry.h"
#include "runtime/core/log.h"
#include "runtime/physics/physics.h"
#include "runtime/physics/physics_world.h"
#include "runtime/physics/world_impl.h"

namespace rt {
using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {
// Bullet damps by (1 - d)^dt; we want the step factor max(0, 1 - drag * dt).
float BulletDamping(float drag, float dt) {
  // With drag 2 and dt 0.02 the wanted factor f is 0.96, so d = 1 - 0.96^50, about 0.87, and
  // Bullet's (1 - d)^0.02 gives 0.96 back. Drag that would use up the whole velocity within a step
  // becomes full damping, which also keeps a negative base out of pow.
  float f = 1 - drag * dt;
  if (f <= 0) return 1;
  if (f >= 1) return 0;
  return 1 - std::pow(f, 1 / dt);
}
}  // namespace

namespace physics_detail {
// Needs `rb.data()` to be set, so callers check it first. The damping holds only for steps of
// length `dt`.
void ApplyBodySettings(RigidBody& rb, float dt) {
  FollowTransform(*rb.data(), rb.transform());  // a kinematic body's sweep starts from its pose as it stands
  btRigidBody& b = *rb.data()->body;
  int flags = b.getCollisionFlags();
  if (rb.isKinematic()) {
    b.setMassProps(0, btVector3(0, 0, 0));
    // Bullet's setMassProps marks a body of zero mass as static. Writing back flags read before
    // that call, with the static bit cleared, leaves it kinematic only.
    flags = (flags | btCollisionObject::CF_KINEMATIC_OBJECT) & ~btCollisionObject::CF_STATIC_OBJECT;
    b.setCollisionFlags(flags);
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    // Bullet works out a kinematic body's velocity from the gap between this transform and the
    // world one; making them equal leaves no motion over.
    b.setInterpolationWorldTransform(b.getWorldTransform());
    b.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    b.setMassProps(rb.mass(), LocalInertia(*rb.data(), rb.mass()));
    flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    b.setCollisionFlags(flags);
    // Only the forced call works here: setActivationState ignores requests while the state is
    // DISABLE_DEACTIVATION, so the body could never sleep again.
    if (b.getActivationState() == DISABLE_DEACTIVATION) b.forceActivationState(ACTIVE_TAG);
  }
  b.updateInertiaTensor();
  b.setDamping(BulletDamping(rb.drag(), dt), BulletDamping(rb.angularDrag(), dt));
  if (rb.useGravity()) {
    b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    // Bullet turns this acceleration into a force using the body's current mass, so it must follow
    // setMassProps. The flag keeps the world's own gravity from being applied to bodies that opted
    // out.
    b.setGravity(ToBt(Physics::gravity()));
  } else {
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(btVector3(0, 0, 0));
  }
  // Fast bodies are swept so they do not pass through thin solids.
  btVector3 lo, hi;
  b.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 extent = hi - lo;
  float smallest = std::min({extent.x(), extent.y(), extent.z()});
  // Bounds 1 x 0.2 x 1 give a threshold of 0.1 and a swept radius of 0.08: the sweep starts once a
  // step moves the body more than half its thinnest side. Flat or enormous bounds leave the
  // previous values.
  if (smallest > 0 && smallest < 1e6f) {
    b.setCcdMotionThreshold(smallest * 0.5f);
    b.setCcdSweptSphereRadius(smallest * 0.4f);
  }
  b.activate(true);
}

float StepTime() { return WorldImpl::Existing() && WorldImpl::Existing()->settingsDt > 0 ? WorldImpl::Existing()->settingsDt : 0.02f; }
}  // namespace physics_detail

RigidBody::RigidBody() = default;

RigidBody::RigidBody(const RigidBody& other)
    : Component(other),
      maxAngularVelocity(other.maxAngularVelocity),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      isKinematic_(other.isKinematic_),
      useGravity_(other.useGravity_) {}

RigidBody::~RigidBody() {
  // Asks for the existing world, not Need(), so destroying a body never creates one.
  if (data_ && PhysicsWorld::Get().impl()) PhysicsWorld::Get().impl()->RemoveBody(*this);
}

void RigidBody::OnEnable() {
  if (!data_) PhysicsWorld::Get().Need().AddBody(*this);
}

void RigidBody::OnDisable() {
  if (data_) PhysicsWorld::Get().impl()->RemoveBody(*this);
}

void RigidBody::SetMass(float kilograms) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(kilograms > 0) || !std::isfinite(kilograms)) {
    Log::Warning("A body's mass must be a number above zero; kept " + std::to_string(mass_),
                 hasObject() ? &object() : nullptr);
    return;
  }
  mass_ = kilograms;
  if (data_) physics_detail::ApplyBodySettings(*this, physics_detail::StepTime());
}

void RigidBody::SetDrag(float drag) {
  // Negative drag becomes 0, and so does NaN, because std::max keeps its first argument when the
  // comparison is false.
  drag_ = std::max(0.f, drag);
  if (data_) physics_detail::ApplyBodySettings(*this, physics_detail::StepTime());
}

void RigidBody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(0.f, drag);
  if (data_) physics_detail::ApplyBodySettings(*this, physics_detail::StepTime());
}

void RigidBody::SetKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  if (kinematic) {
    // Velocities stored earlier are dropped, so a later return to dynamic uses only those set
    // while kinematic.
    pending_.reset();
  }
  if (!data_) return;
  btRigidBody& b = *data_->body;
  // The pose is the transform's as it stands now.
  btTransform pose = physics_detail::WorldPose(transform());
  b.setWorldTransform(pose);
  b.setInterpolationWorldTransform(pose);
  data_->syncedVersion = transform().version();
  data_->posePending = false;
  physics_detail::ApplyBodySettings(*this, physics_detail::StepTime());
  if (!kinematic) {
    b.setLinearVelocity(ToBt(pendingVelocity()));
    b.setAngularVelocity(ToBt(pendingAngularVelocity()));
    b.clearForces();
  }
}

void RigidBody::SetUseGravity(bool useGravity) {
  useGravity_ = useGravity;
  if (data_) physics_detail::ApplyBodySettings(*this, physics_detail::StepTime());
}

// For a kinematic body this is the velocity last set on it, not the speed its transform moves at.
Vec3 RigidBody::velocity() const {
  if (data_ && !isKinematic_) return FromBt(data_->body->getLinearVelocity());
  return pendingVelocity();
}

void RigidBody::SetVelocity(Vec3 v) {
  if (data_ && !isKinematic_) {
    data_->body->setLinearVelocity(ToBt(v));
    data_->body->activate(true);
  } else {
    SetPending(v, pendingAngularVelocity());
  }
}

Vec3 RigidBody::angularVelocity() const {
  if (data_ && !isKinematic_) return FromBt(data_->body->getAngularVelocity());
  return pendingAngularVelocity();
}

void RigidBody::SetAngularVelocity(Vec3 w) {
  if (data_ && !isKinematic_) {
    data_->body->setAngularVelocity(ToBt(w));
    data_->body->activate(true);
  } else {
    SetPending(pendingVelocity(), w);
  }
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
  if (isKinematic_) return;
  if (!data_) {
    // Not simulated yet: only the immediate kinds can land, on the velocity it will start with.
    if (mode == ForceMode::Impulse) pending().velocity += force / mass_;
    if (mode == ForceMode::VelocityChange) pending().velocity += force;
    return;
  }
  btRigidBody& b = *data_->body;
  // For a force of 10 on mass 2 and a step of 0.02, the velocity gains before damping are 0.1 for
  // Force, 0.2 for Acceleration, 5 for Impulse and 10 for VelocityChange. The first two gather in
  // Bullet until the step; the others show in velocity() at once.
  switch (mode) {
    case ForceMode::Force: b.applyCentralForce(ToBt(force)); break;
    case ForceMode::Acceleration: b.applyCentralForce(ToBt(force * mass_)); break;
    case ForceMode::Impulse: b.setLinearVelocity(b.getLinearVelocity() + ToBt(force / mass_)); break;
    case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + ToBt(force)); break;
  }
  b.activate(true);
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
  if (isKinematic_) return;
  if (!data_) {
    // The other kinds are dropped here; an impulse would need the inertia, which is worked out
    // from the body's data.
    if (mode == ForceMode::VelocityChange) pending().angularVelocity += torque;
    return;
  }
  btRigidBody& b = *data_->body;
  // Bullet caches the world-space tensor, and Place can turn the body without refreshing it; a
  // stale one would apply the torque for the old orientation.
  b.updateInertiaTensor();
  const btMatrix3x3& invInertia = b.getInvInertiaTensorWorld();
  switch (mode) {
    case ForceMode::Force: b.applyTorque(ToBt(torque)); break;
    case ForceMode::Acceleration: {
      // Multiplying by the inertia cancels the inverse inertia Bullet applies during the step,
      // leaving the requested angular acceleration.
      btMatrix3x3 inertia = invInertia.inverse();
      b.applyTorque(inertia * ToBt(torque));
      break;
    }
    case ForceMode::Impulse: b.setAngularVelocity(b.getAngularVelocity() + invInertia * ToBt(torque)); break;
    case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + ToBt(torque)); break;
  }
  b.activate(true);
}

Vec3 RigidBody::position() const {
  if (!data_) return transform().position();
  // Brings the body up to its transform before reading, so a getter may update the Bullet body.
  physics_detail::FollowTransform(*data_, transform());
  return FromBt(data_->body->getWorldTransform().getOrigin());
}

Quat RigidBody::rotation() const {
  if (!data_) return transform().rotation();
  physics_detail::FollowTransform(*data_, transform());
  return FromBt(data_->body->getWorldTransform().getRotation());
}

namespace {
// Reads the pose from the transform, so the transform must be written first. The version stored is
// the one this pose came from.
void Place(RigidBody& rb, physics_detail::BodyData* data, bool sweep) {
  if (!data) return;
  btTransform pose = physics_detail::WorldPose(rb.transform());
  data->body->setWorldTransform(pose);
  // A swept kinematic body keeps its previous pose as the start of the sweep.
  if (!sweep) data->body->setInterpolationWorldTransform(pose);
  data->syncedVersion = rb.transform().version();
  data->posePending = false;
  data->body->activate(true);
  // Not yet in Bullet's world (it joins at the next step) means no bounds to update.
  if (physics_detail::WorldImpl::Existing() && data->body->getBroadphaseHandle())
    physics_detail::WorldImpl::Existing()->world.updateSingleAabb(data->body.get());
}
}  // namespace

void RigidBody::SetPosition(Vec3 p) {
  transform().SetPosition(p);
  // Even a kinematic body is not swept here, so a teleport gives it no velocity to push others
  // with.
  Place(*this, data_.get(), false);
}

void RigidBody::SetRotation(Quat q) {
  transform().SetRotation(q);
  Place(*this, data_.get(), false);
}

void RigidBody::MovePosition(Vec3 p) {
  transform().SetPosition(p);
  Place(*this, data_.get(), isKinematic_);
}

void RigidBody::MoveRotation(Quat q) {
  transform().SetRotation(q);
  Place(*this, data_.get(), isKinematic_);
}

void RigidBody::Sleep() {
  // Kinematic bodies are left out: they are held in DISABLE_DEACTIVATION and do not sleep.
  if (!data_ || isKinematic_) return;
  data_->body->setLinearVelocity(btVector3(0, 0, 0));
  data_->body->setAngularVelocity(btVector3(0, 0, 0));
  data_->body->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
  if (data_) data_->body->activate(true);
}

// A body outside the world counts as awake.
bool RigidBody::IsSleeping() const { return data_ && data_->body->getActivationState() == ISLAND_SLEEPING; }

RT_REGISTER_COMPONENT(RigidBody) {
  // Properties go through the setters, so loaded or edited values get the same checks and reach
  // Bullet; `maxAngularVelocity` is written directly.
  type.Property("mass", &RigidBody::mass, &RigidBody::SetMass)
      .Property("drag", &RigidBody::drag, &RigidBody::SetDrag)
      .Property("angularDrag", &RigidBody::angularDrag, &RigidBody::SetAngularDrag)
      .Property("isKinematic", &RigidBody::isKinematic, &RigidBody::SetKinematic)
      .Property("useGravity", &RigidBody::useGravity, &RigidBody::SetUseGravity)
      .Field("maxAngularVelocity", &RigidBody::maxAngularVelocity)
      .Operation("Sleep", &RigidBody::Sleep)
      .Operation("WakeUp", &RigidBody::WakeUp);
}

}  // namespace rt
