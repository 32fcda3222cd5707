#pragma once
// The scene fields every collider type shares.
#include "runtime/assets/registry.h"
#include "runtime/physics/collider.h"

namespace rt::physics_detail {

template <class T>
void ColliderFields(TypeBuilder<T>& type) {
  type.template Property<bool>("isTrigger", &Collider::isTrigger, &Collider::SetTrigger)
      .template Property<Vec3>("center", &Collider::center, &Collider::SetCenter);
}

}  // namespace rt::physics_detail
