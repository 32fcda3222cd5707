/*
 * Works out where a rectangle lands in its parent, and registers its properties through the
 * setters, so that loading a value counts as a change.
 */
#include "runtime/ui/ui_rect.h"

#include "runtime/assets/registry.h"

namespace rt {

ScreenRect UIRect::Place(const ScreenRect& parent, float scale) const {
  if (stretch_) return ScreenRect{parent.min + offset_ * scale, parent.max + offset_ * scale};
  // In a parent 1000 pixels wide from 0, with scale 2, anchor and pivot 0.5, offset 10 and size
  // 100, `at` is 520 and the rectangle spans 420 to 620.
  Vec2 at = parent.min + parent.size() * anchor_ + offset_ * scale;
  Vec2 pixels = size_ * scale;
  Vec2 min = at - pixels * pivot_;
  return ScreenRect{min, min + pixels};
}

RT_REGISTER_COMPONENT(UIRect) {
  type.Property("anchor", &UIRect::anchor, &UIRect::SetAnchor)
      .Property("pivot", &UIRect::pivot, &UIRect::SetPivot)
      .Property("offset", &UIRect::offset, &UIRect::SetOffset)
      .Property("size", &UIRect::size, &UIRect::SetSize)
      .Property("stretch", &UIRect::stretch, &UIRect::SetStretch);
}

}  // namespace rt
