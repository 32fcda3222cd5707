#include "runtime/ui/ui_rect.h"

#include "runtime/assets/registry.h"

namespace rt {

ScreenRect UIRect::Place(const ScreenRect& parent, float scale) const {
  if (stretch) return ScreenRect{parent.min + offset * scale, parent.max + offset * scale};
  Vec2 at = parent.min + parent.size() * anchor + offset * scale;
  Vec2 pixels = size * scale;
  Vec2 min = at - pixels * pivot;
  return ScreenRect{min, min + pixels};
}

RT_REGISTER_COMPONENT(UIRect) {
  type.Field("anchor", &UIRect::anchor)
      .Field("pivot", &UIRect::pivot)
      .Field("offset", &UIRect::offset)
      .Field("size", &UIRect::size)
      .Field("stretch", &UIRect::stretch);
}

}  // namespace rt
