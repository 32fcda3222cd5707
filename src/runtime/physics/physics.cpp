#include "runtime/physics/physics.h"

#include "runtime/physics/collider.h"
#include "runtime/physics/collision.h"
#include "runtime/physics/physics_world.h"

namespace rt {
namespace {
Vec3 g_gravity = Physics::kDefaultGravity;
Physics::GravityObserver g_gravityObserver = nullptr;
}  // namespace

Vec3 Physics::gravity() { return g_gravity; }

void Physics::SetGravity(const Vec3& gravity) {
  Vec3 old = g_gravity;
  g_gravity = gravity;
  if (g_gravityObserver && old != gravity) g_gravityObserver(old, gravity);
}

void Physics::SetGravityObserver(GravityObserver observer) { g_gravityObserver = observer; }

int Physics::bodyCount() { return PhysicsWorld::Get().bodyCount(); }
int Physics::colliderCount() { return PhysicsWorld::Get().colliderCount(); }
int Physics::jointCount() { return PhysicsWorld::Get().jointCount(); }

SceneObject& Collision::gameObject() const { return collider->object(); }
Transform& Collision::transform() const { return collider->transform(); }

}  // namespace rt
