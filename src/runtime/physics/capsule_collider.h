#pragma once
// A capsule collider: centre, radius, end-to-end height and axis (0 x, 1 y, 2 z) in local units.
#include "runtime/physics/collider.h"

namespace rt {

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int axis);  // 0, 1 or 2; anything else is refused with a log line
  physics_detail::ShapeDesc shape() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

}  // namespace rt
