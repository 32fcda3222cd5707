/*
 * Turns a box's full size into the half extents the physics shape needs.
 */
#include "runtime/physics/box_collider.h"

#include "runtime/assets/registry.h"
#include "runtime/physics/collider_fields.h"

namespace rt {

void BoxCollider::SetSize(Vec3 size) {
  // Signs are dropped: (-2, 1, 4) is kept as (2, 1, 4), so shape() gives half extents (1, 0.5, 2).
  size_ = Vec3(std::abs(size.x), std::abs(size.y), std::abs(size.z));
  ShapeChanged();
}

physics_detail::ShapeDesc BoxCollider::shape() const {
  physics_detail::ShapeDesc d;
  d.kind = physics_detail::ShapeKind::Box;
  d.halfExtents = size_ * 0.5f;
  return d;
}

RT_REGISTER_COMPONENT(BoxCollider) {
  physics_detail::ColliderFields(type);
  type.Property("size", &BoxCollider::size, &BoxCollider::SetSize);
}

}  // namespace rt
