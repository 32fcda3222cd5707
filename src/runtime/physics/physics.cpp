/*
 * Serves the global physics settings from the running engine's PhysicsState and the live counts
 * from the PhysicsWorld.
 */
#include "runtime/physics/physics.h"

#include "runtime/physics/collider.h"
#include "runtime/physics/collision.h"
#include "runtime/loop/engine_state.h"
#include "runtime/physics/physics_state.h"
#include "runtime/physics/physics_world.h"

namespace rt {
namespace {
PhysicsState& S() { return *EngineState::Current().physics; }
}  // namespace

Vec3 Physics::gravity() { return S().gravity; }

void Physics::SetGravity(const Vec3& gravity) {
  PhysicsState& s = S();
  Vec3 old = s.gravity;
  s.gravity = gravity;
  // The new gravity is stored before the observer runs, so reading Physics::gravity() inside it
  // gives the new value. Setting an equal vector reports nothing.
  if (s.gravityObserver && old != gravity) s.gravityObserver(old, gravity);
}

void Physics::SetGravityObserver(GravityObserver observer) {
  if (!observer && !EngineState::Running()) return;  // the observer went with the engine
  S().gravityObserver = observer;
}

int Physics::bodyCount() { return PhysicsWorld::Get().bodyCount(); }
int Physics::colliderCount() { return PhysicsWorld::Get().colliderCount(); }
int Physics::jointCount() { return PhysicsWorld::Get().jointCount(); }

// Both accessors dereference collider without a check, so they need a filled report, not a
// default-made Collision.
SceneObject& Collision::gameObject() const { return collider->object(); }
Transform& Collision::transform() const { return collider->transform(); }

}  // namespace rt
