/*
 * Stores a capsule's radius, height and axis and hands them to the physics as a ShapeDesc; each
 * accepted change goes through ShapeChanged, so a shape already in the world is marked for
 * rebuilding.
 */
#include "runtime/physics/capsule_collider.h"

#include "runtime/assets/registry.h"
#include "runtime/core/log.h"
#include "runtime/physics/collider_fields.h"

namespace rt {

void CapsuleCollider::SetRadius(float radius) {
  radius_ = std::abs(radius);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = std::abs(height);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // A refused axis leaves both the field and the built shape alone: SetDirection(3) on a new
  // capsule logs and keeps 1.
  if (axis < 0 || axis > 2) {
    // The log names the object only if the component has one yet.
    Log::Warning("A capsule's direction is 0 (x), 1 (y) or 2 (z), not " + std::to_string(axis) + "; kept " +
                     std::to_string(direction_),
                 hasObject() ? &object() : nullptr);
    return;
  }
  direction_ = axis;
  ShapeChanged();
}

physics_detail::ShapeDesc CapsuleCollider::shape() const {
  physics_detail::ShapeDesc d;
  d.kind = physics_detail::ShapeKind::Capsule;
  d.radius = radius_;
  d.height = height_;
  d.direction = direction_;
  return d;
}

RT_REGISTER_COMPONENT(CapsuleCollider) {
  physics_detail::ColliderFields(type);
  type.Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius)
      .Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight)
      .Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
}

}  // namespace rt
