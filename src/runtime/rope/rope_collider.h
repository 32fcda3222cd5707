#pragma once
// Marks a rope anchor: a rope end tied to this object rides on it while this component is enabled.
// Switched off, the end stays where it was last held, whatever the object does afterwards.
#include "runtime/scene/component.h"

namespace rt {

class RopeCollider : public Component {
 public:
  float radius = 0.05f;  // world units; the drawn knot's size
};

}  // namespace rt
