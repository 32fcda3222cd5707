#pragma once
// A body moved by the physics (dynamic) or by its transform (kinematic); its colliders give it a shape.
#include <memory>
#include <vector>

#include "runtime/core/math.h"
#include "runtime/scene/component.h"

namespace rt {

enum class ForceMode {
  Force,           // newtons, spread over the step: scales with the step time and inversely with the mass
  Acceleration,    // units/s², spread over the step, independent of the mass
  Impulse,         // newton-seconds, at once, inversely with the mass
  VelocityChange,  // units/s, at once, independent of the mass
};

namespace physics_detail {
struct BodyData;
struct WorldImpl;
}

class RigidBody : public Component {
 public:
  RigidBody();
  RigidBody(const RigidBody& other);  // copies the settings, not the simulated state
  ~RigidBody() override;

  // Settings. Every change made by code wakes the body.
  float mass() const { return mass_; }  // kilograms, > 0
  void SetMass(float kilograms);
  float drag() const { return drag_; }  // per second: velocity *= max(0, 1 - drag * dt) each step
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool isKinematic() const { return isKinematic_; }
  // Kinematic to dynamic keeps the pose; the body starts from the velocity last set on it (zero if none).
  void SetKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);

  // Motion. Units per second; angular in radians per second about world axes.
  Vec3 velocity() const;
  void SetVelocity(Vec3 velocity);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 radiansPerSecond);
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  // Pose of the body (world). Setting it places the body and its transform at once.
  Vec3 position() const;
  void SetPosition(Vec3 position);
  Quat rotation() const;
  void SetRotation(Quat rotation);
  // Immediate placement that keeps the velocity (a kinematic body is swept there, pushing what it meets).
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  // Cap on spin in radians per second, so tumbling bodies stay believable.
  float maxAngularVelocity = 7;

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  // Physics internals.
  physics_detail::BodyData* data() const { return data_.get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct physics_detail::WorldImpl;
  // The velocities of a body while Bullet does not move it (not in the world yet, or kinematic), given to it
  // when it is simulated; most bodies never need them, so they are held apart.
  struct Pending {
    Vec3 velocity{0, 0, 0};
    Vec3 angularVelocity{0, 0, 0};
  };
  Vec3 pendingVelocity() const { return pending_ ? pending_->velocity : Vec3(0); }
  Vec3 pendingAngularVelocity() const { return pending_ ? pending_->angularVelocity : Vec3(0); }
  Pending& pending() {
    if (!pending_) pending_ = std::make_unique<Pending>();
    return *pending_;
  }
  void SetPending(Vec3 velocity, Vec3 angularVelocity) {
    if (pending_ || velocity != Vec3(0) || angularVelocity != Vec3(0)) pending() = {velocity, angularVelocity};
  }

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  std::unique_ptr<physics_detail::BodyData> data_;
  std::unique_ptr<Pending> pending_;
  bool isKinematic_ = false;
  bool useGravity_ = true;
};

}  // namespace rt
