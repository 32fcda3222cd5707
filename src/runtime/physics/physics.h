#pragma once
// Global physics settings: gravity, the collision-report option, and live counts for soak tests.
#include "runtime/core/math.h"

namespace rt {

class Physics {
 public:
  static constexpr Vec3 kDefaultGravity{0, -9.81f, 0};

  // World units per second squared; global, it outlives scene loads.
  static Vec3 gravity();
  static void SetGravity(const Vec3& gravity);
  // Observer of gravity changes (for traces); nullptr to remove.
  using GravityObserver = void (*)(const Vec3& oldGravity, const Vec3& newGravity);
  static void SetGravityObserver(GravityObserver observer);

  // True: one collision report is refilled for every collision callback (do not keep it past the call).
  // False: every callback gets a report of its own.
  static inline bool reuseCollisionCallbacks = false;

  // Bodies, colliders and joints live in the physics world now.
  static int bodyCount();
  static int colliderCount();
  static int jointCount();
};

}  // namespace rt
