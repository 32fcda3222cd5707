/*
 * Ties a collider to its counterpart in the physics world. A non-null data_ means the world holds
 * it: enabling adds it, disabling or destruction removes it, and without data_ the setters just
 * store their values.
 */
#include "runtime/physics/collider.h"


#include "runtime/physics/physics_world.h"
#include "runtime/physics/world_impl.h"
#include "runtime/scene/scene_object.h"

namespace rt {
namespace {
uint32_t NextSerial() {
  static uint32_t next = 0;
  // After 0x7fffffff the count restarts at 1, so 0 is never handed out.
  next = next >= 0x7fffffffu ? 1 : next + 1;  // fits a Bullet user index
  return next;
}
}  // namespace

Collider::Collider() : serial_(NextSerial()) {}

// The copy gets its own serial and an empty data_, so it enters the world through its own
// OnEnable.
Collider::Collider(const Collider& other)
    : Component(other), center_(other.center_), serial_(NextSerial()), isTrigger_(other.isTrigger_) {}

Collider::~Collider() {
  // The world may already be gone when a collider is destroyed, hence the check on impl().
  if (data_ && PhysicsWorld::Get().impl()) PhysicsWorld::Get().impl()->RemoveCollider(*this);
}

void Collider::OnEnable() {
  if (!data_) PhysicsWorld::Get().Need().AddCollider(*this);
}

void Collider::OnDisable() {
  if (data_) PhysicsWorld::Get().impl()->RemoveCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  if (data_) PhysicsWorld::Get().impl()->ColliderChanged();
}

void Collider::SetCenter(Vec3 center) {
  center_ = center;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (!data_) return;
  data_->shapeDirty = true;
  PhysicsWorld::Get().impl()->ColliderChanged();
}

RigidBody* Collider::attachedRigidbody() const {
  if (!hasObject()) return nullptr;
  // The body the world recorded wins; otherwise the nearest active one is searched for, from this
  // object upwards.
  if (data_ && data_->body) return data_->body;
  for (const SceneObject* o = &object(); o; o = o->parent())
    for (auto& c : o->components())
      if (auto* b = ComponentCast<RigidBody>(c.get()); b && b->isActiveAndEnabled()) return b;
  return nullptr;
}

}  // namespace rt
