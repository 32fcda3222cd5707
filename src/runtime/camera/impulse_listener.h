#pragma once
// Put on a virtual camera's object: the camera shakes with the impulses of every impulse source.
#include "runtime/core/math.h"
#include "runtime/scene/component.h"

namespace rt {

class ImpulseListener : public Component {
 public:
  float gain = 1.f;  // scales every impulse felt

  // The summed shake of all impulse sources at `where`, at scaled game time `time`.
  Vec3 Displacement(const Vec3& where, double time) const;
};

}  // namespace rt
