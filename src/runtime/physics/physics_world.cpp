#include "runtime/physics/physics_world.h"

#include <atomic>

#include "runtime/loop/engine_state.h"
#include "runtime/loop/engine_systems.h"
#include "runtime/physics/physics.h"
#include "runtime/physics/physics_state.h"
#include "runtime/physics/world_impl.h"

namespace rt {

void MakePart(StatePart<PhysicsState>& part) { part = NewPart<PhysicsState>(); }

PhysicsWorld& PhysicsWorld::Get() { return EngineState::Current().physics->world; }

EngineSystem& PhysicsSystem(EngineState& state) { return state.physics->world; }

PhysicsWorld::~PhysicsWorld() {
  // At exit with bodies still in the world, their removal asks to free the world; reset() lets go of it
  // first, so that request finds nothing to free.
  impl_.reset();
}

void PhysicsWorld::Create() {
  Need();
  held_ = true;
}

physics_detail::WorldImpl& PhysicsWorld::Need() {
  if (!impl_) impl_ = std::make_unique<physics_detail::WorldImpl>();
  return *impl_;
}

void PhysicsWorld::Retain() { ++users_; }

void PhysicsWorld::Release() {
  if (users_ > 0) --users_;
  FreeIfUnused();
}

void PhysicsWorld::FreeIfUnused() {
  // A fresh world for whatever comes next keeps runs repeatable; never free it in the middle of a step.
  if (users_ == 0 && !held_ && !stepping_) impl_.reset();
}

void PhysicsWorld::SceneUnloading(Scene&) {
  held_ = false;
  FreeIfUnused();
}

int PhysicsWorld::bodyCount() const { return impl_ ? static_cast<int>(impl_->bodies.size()) : 0; }
int PhysicsWorld::colliderCount() const { return impl_ ? static_cast<int>(impl_->colliders.size()) : 0; }
int PhysicsWorld::jointCount() const { return impl_ ? static_cast<int>(impl_->joints.size()) : 0; }
int64_t PhysicsWorld::stepCount() const { return impl_ ? impl_->steps : 0; }

const btDiscreteDynamicsWorld* PhysicsWorld::bulletWorld() const { return impl_ ? &impl_->world : nullptr; }

const btRigidBody* PhysicsWorld::CarryingBody(const btCollisionObject& object) {
  const physics_detail::ObjectTag* tag = physics_detail::TagOf(&object);
  if (!tag || !tag->body || !tag->body->data()) return nullptr;
  return tag->body->data()->body.get();
}

void PhysicsWorld::Step(float dt) {
  if (!impl_ || dt <= 0) return;
  stepping_ = true;
  impl_->Step(dt, observer_);
  stepping_ = false;
  FreeIfUnused();
}

namespace physics_detail {

WorldImpl::WorldImpl() {
  world.setForceUpdateAllAabbs(false);  // static objects are re-bounded only when they move
  world.setGravity(ToBt(Physics::gravity()));
  appliedGravity = Physics::gravity();
  reused.contacts.reserve(4);
  SceneryChanged();
}

void WorldImpl::SceneryChanged() {
  static std::atomic<uint64_t> clock{0};
  sceneryRevision = clock.fetch_add(1, std::memory_order_relaxed) + 1;
}

WorldImpl::~WorldImpl() {
  // Everything is normally gone already; drop what is left so Bullet is freed in a valid order.
  for (Joint* j : std::vector<Joint*>(joints)) RemoveJoint(*j);
  for (Collider* c : std::vector<Collider*>(colliders)) RemoveCollider(*c);
  for (RigidBody* b : std::vector<RigidBody*>(bodies)) RemoveBody(*b);
}

void WorldImpl::Step(float dt, StepObserver* observer) {
  DetectHierarchyChanges();
  Refresh(dt);
  PushPoses();
  ApplyGravity();
  if (observer) observer->BeforeBulletStep(world, dt);
  world.stepSimulation(dt, 0, dt);
  if (observer) observer->AfterBulletStep(world);
  ++steps;
  WriteBack();
  CollectContacts();
  Dispatch();
}

WorldImpl* WorldImpl::Existing() { return PhysicsWorld::Get().impl(); }

}  // namespace physics_detail
}  // namespace rt
