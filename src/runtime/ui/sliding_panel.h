#pragma once
// A panel that slides between a hidden and a shown place as its animator's "panelSlide" value goes 0 to 1.
#include "runtime/core/math.h"
#include "runtime/scene/component.h"

namespace rt {

class SlidingPanel : public Component {
 public:
  Vec2 hiddenOffset{0, -1400};  // layout units, from the panel's anchor
  Vec2 shownOffset{0, 0};
  void LateUpdate() override;
};

}  // namespace rt
