#pragma once
// An anchored rectangle in layout units, placed inside the rectangle of its parent (or of its canvas).
#include "runtime/core/math.h"
#include "runtime/scene/component.h"

namespace rt {

struct ScreenRect {
  Vec2 min{0, 0};  // pixels, y grows upward
  Vec2 max{0, 0};
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class UIRect : public Component {
 public:
  Vec2 anchor{0.5f, 0.5f};  // point of the parent rectangle, 0..1 on each axis
  Vec2 pivot{0.5f, 0.5f};   // point of this rectangle that sits on the anchor, 0..1
  Vec2 offset{0, 0};        // from the anchor, layout units
  Vec2 size{100, 100};      // layout units
  bool stretch = false;     // covers the parent rectangle (moved by offset); anchor, pivot and size unused

  // Where the last layout put it, in screen pixels.
  const ScreenRect& screenRect() const { return screenRect_; }

  // Places this rectangle inside `parent`, `scale` pixels per layout unit.
  ScreenRect Place(const ScreenRect& parent, float scale) const;
  void SetScreenRect(const ScreenRect& r) { screenRect_ = r; }

 private:
  ScreenRect screenRect_;
};

}  // namespace rt
