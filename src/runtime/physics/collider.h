#pragma once
// A collision shape on a scene object. It belongs to the body on its object or the nearest ancestor's;
// with no body above it, it is static.
#include <memory>
#include <string>
#include <string_view>

#include "runtime/core/math.h"
#include "runtime/scene/component.h"

namespace rt {

class RigidBody;

namespace physics_detail {
struct ColliderData;
struct WorldImpl;
enum class ShapeKind { Box, Sphere, Capsule };
// A shape's size in the collider object's local units, before the object's scale.
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};
  float radius = 0.5f;
  float height = 2;  // capsule: end to end, caps included
  int direction = 1;  // capsule axis: 0 x, 1 y, 2 z
};
}  // namespace physics_detail

class Collider : public Component {
 public:
  Collider();
  Collider(const Collider& other);  // copies the settings, not the simulated state
  ~Collider() override;

  // A trigger reports entries and lets things pass; it may change at run time (a piece becoming solid).
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  Vec3 center() const { return center_; }  // shape centre in the object's local space
  void SetCenter(Vec3 center);

  // The body this collider moves with, or nullptr for a static collider.
  RigidBody* attachedRigidbody() const;
  std::string_view tag() const { return object().tag(); }
  bool CompareTag(std::string_view tag) const { return object().CompareTag(tag); }

  // Physics internals.
  virtual physics_detail::ShapeDesc shape() const = 0;
  physics_detail::ColliderData* data() const { return data_.get(); }
  uint32_t serial() const { return serial_; }  // stable order among colliders, never 0

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Size fields changed: the shape is rebuilt before the next step.
  void ShapeChanged();

 private:
  friend struct physics_detail::WorldImpl;
  Vec3 center_{0, 0, 0};
  uint32_t serial_;
  std::unique_ptr<physics_detail::ColliderData> data_;
  bool isTrigger_ = false;  // last, so a shape's own fields can use the bytes after it
};

}  // namespace rt
