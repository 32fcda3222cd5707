/*
 * Describes a sphere to the physics world: setting the radius stores its magnitude and reports the
 * shape as changed, and shape() hands over the unscaled radius.
 */
#include "runtime/physics/sphere_collider.h"

#include "runtime/assets/registry.h"
#include "runtime/physics/collider_fields.h"

namespace rt {

void SphereCollider::SetRadius(float radius) {
  radius_ = std::abs(radius);
  ShapeChanged();
}

physics_detail::ShapeDesc SphereCollider::shape() const {
  physics_detail::ShapeDesc d;
  d.kind = physics_detail::ShapeKind::Sphere;
  d.radius = radius_;
  return d;
}

RT_REGISTER_COMPONENT(SphereCollider) {
  physics_detail::ColliderFields(type);
  type.Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}

}  // namespace rt
