#pragma once
// A box collider: centre and full size in the object's local units.
#include "runtime/physics/collider.h"

namespace rt {

class BoxCollider : public Collider {
 public:
  Vec3 size() const { return size_; }
  void SetSize(Vec3 size);
  physics_detail::ShapeDesc shape() const override;

 private:
  Vec3 size_{1, 1, 1};
};

}  // namespace rt
