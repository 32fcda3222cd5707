#pragma once
// A sphere collider: centre and radius in the object's local units.
#include "runtime/physics/collider.h"

namespace rt {

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  physics_detail::ShapeDesc shape() const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace rt
