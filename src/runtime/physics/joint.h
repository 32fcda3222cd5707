#pragma once
// A joint ties the body on its object to a connected body (or to its place in the world when none).
// Its settings are read when the joint is made: when both bodies are in the world, or the connection changes.
#include <cstdint>
#include <memory>
#include <utility>

#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace rt {

class RigidBody;

namespace physics_detail {
struct JointData;
struct WorldImpl;
}

// A joint's connected body: a handle whose every assignment is counted, so the step can tell that no joint's
// connection has changed without looking at each joint.
class ConnectedBody : public Ref<RigidBody> {
 public:
  using Ref<RigidBody>::Ref;
  ConnectedBody(const ConnectedBody&) = default;  // a copy belongs to a new joint, which is looked at anyway
  ConnectedBody& operator=(const ConnectedBody& other) {
    Ref<RigidBody>::operator=(other);
    ++changes_;
    return *this;
  }
  template <class V>
  ConnectedBody& operator=(V&& body) {
    Ref<RigidBody>::operator=(Ref<RigidBody>(std::forward<V>(body)));
    ++changes_;
    return *this;
  }
  void reset() { *this = nullptr; }
  // Changes the handle in place (the scene reader's and a copy's remapping do), counted as a set.
  template <class F>
  auto Change(F&& change) {
    ++changes_;
    return change(static_cast<Ref<RigidBody>&>(*this));
  }
  // Counts the sets of every joint's connected body.
  static uint64_t changes() { return changes_; }

 private:
  static inline uint64_t changes_ = 0;
};

class Joint : public Component {
 public:
  Joint();
  Joint(const Joint& other);  // copies the settings, not the simulated state
  ~Joint() override;

  ConnectedBody connectedBody;   // empty: tied to the world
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
