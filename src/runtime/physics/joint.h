#pragma once
// A joint ties the body on its object to a connected body (or to its place in the world when none).
// Its settings are read when the joint is made: when both bodies are in the world, or the connection changes.
#include <memory>

#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace rt {

class RigidBody;

namespace physics_detail {
struct JointData;
struct WorldImpl;
}

class Joint : public Component {
 public:
  Joint();
  Joint(const Joint& other);  // copies the settings, not the simulated state
  ~Joint() override;

  Ref<RigidBody> connectedBody;  // empty: tied to the world
  Vec3 anchor{0, 0, 0};          // pivot in this object's local space
  Vec3 axis{1, 0, 0};            // main axis in this object's local space
  bool enableCollision = false;  // whether the two bodies still collide with each other

  // Physics internals.
  physics_detail::JointData* data() const { return data_.get(); }
  bool jointActive() const;  // the joint is in the world

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct physics_detail::WorldImpl;
  std::unique_ptr<physics_detail::JointData> data_;
};

}  // namespace rt
