#pragma once
// The one physics world of the running engine, stepped in the fixed-step phase.
// It exists while bodies, colliders or joints do (or once created explicitly) and is rebuilt fresh after.
#include <cstdint>
#include <memory>

#include "runtime/core/engine_door.h"
#include "runtime/loop/engine.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace rt {

namespace physics_detail {
struct WorldImpl;
}

// Told around each Bullet step: right before it, with every pose pushed, and right after it, before the poses
// are written back. For tools that measure the world against plain Bullet (benchmarks); none by default.
class StepObserver {
 public:
  virtual ~StepObserver() = default;
  virtual void BeforeBulletStep(const btDiscreteDynamicsWorld& world, float dt) = 0;
  virtual void AfterBulletStep(const btDiscreteDynamicsWorld& world) = 0;
};

class PhysicsWorld : public EngineSystem {
 public:
  static PhysicsWorld& Get();
  ~PhysicsWorld() override;

  // Creates the world now and keeps it until the scene unloads (normally the first body or collider does).
  void Create();
  bool exists() const { return impl_ != nullptr; }

  int bodyCount() const;
  int colliderCount() const;
  int jointCount() const;
  int64_t stepCount() const;

  // One step: push moved bodies, simulate `dt` seconds, write poses back, then hand out the contacts.
  void Step(float dt);

  // EngineSystem
  SystemOrder order() const override { return SystemOrder::Physics; }
  void FixedStep(float dt) override { Step(dt); }
  void SceneUnloading(Scene& scene) override;

  // Read-only view of the Bullet world, for tools that rebuild the same world (benchmarks); null when absent.
  const btDiscreteDynamicsWorld* bulletWorld() const;
  // The body a collision object moves with: itself for a body, the carrying body for a trigger riding on
  // one, null for a static collider or an object the physics module did not add.
  static const btRigidBody* CarryingBody(const btCollisionObject& object);
  // At most one observer; null to stop. It outlives the world it watches or is cleared first.
  void SetStepObserver(StepObserver* observer) { observer_ = observer; }

 private:
  // The physics module's own bookkeeping: bodies, colliders and joints enter the world (creating it when absent)
  // and leave it, and the world's implementation holds it while they are in. The module's other code reaches
  // the world through physics_detail::WorldImpl::Existing(). Tests go through their one door.
  friend class RigidBody;
  friend class Collider;
  friend class Joint;
  friend struct physics_detail::WorldImpl;
  friend struct testing_support::EngineDoor;
  friend struct PhysicsState;  // the running engine's one world

  physics_detail::WorldImpl* impl() const { return impl_.get(); }
  physics_detail::WorldImpl& Need();  // creating it when absent
  void Retain();
  void Release();
  PhysicsWorld() = default;
  void FreeIfUnused();

  std::unique_ptr<physics_detail::WorldImpl> impl_;
  int users_ = 0;
  bool held_ = false;  // created explicitly: kept until the scene unloads
  bool stepping_ = false;
  StepObserver* observer_ = nullptr;
};

}  // namespace rt
