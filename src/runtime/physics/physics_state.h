#pragma once
// The physics module's part of the engine state: the world and the global settings that outlive scene loads.
#include "runtime/physics/physics.h"
#include "runtime/physics/physics_world.h"

namespace rt {

struct PhysicsState {
  PhysicsWorld world;
  Vec3 gravity = Physics::kDefaultGravity;
  Physics::GravityObserver gravityObserver = nullptr;
};

}  // namespace rt
