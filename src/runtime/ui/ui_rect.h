#pragma once
// An anchored rectangle in layout units, placed inside the rectangle of its parent (or of its canvas).
#include <cstdint>

#include "runtime/core/math.h"
#include "runtime/core/same_bits.h"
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
  UIRect() { ++changes_; }
  UIRect(const UIRect& other)
      : Component(other),
        anchor_(other.anchor_),
        pivot_(other.pivot_),
        offset_(other.offset_),
        size_(other.size_),
        stretch_(other.stretch_),
        screenRect_(other.screenRect_) {
    ++changes_;
  }
  UIRect& operator=(const UIRect&) = delete;
  ~UIRect() override { ++changes_; }

  // The scene files' fields, kept behind setters so that the layout can tell a frame in which none changed.
  Vec2 anchor() const { return anchor_; }  // point of the parent rectangle, 0..1 on each axis
  Vec2 pivot() const { return pivot_; }    // point of this rectangle that sits on the anchor, 0..1
  Vec2 offset() const { return offset_; }  // from the anchor, layout units
  Vec2 size() const { return size_; }      // layout units
  // Covers the parent rectangle (moved by offset); anchor, pivot and size unused.
  bool stretch() const { return stretch_; }
  void SetAnchor(Vec2 v) { Set(anchor_, v); }
  void SetPivot(Vec2 v) { Set(pivot_, v); }
  void SetOffset(Vec2 v) { Set(offset_, v); }
  void SetSize(Vec2 v) { Set(size_, v); }
  void SetStretch(bool v) {
    if (v == stretch_) return;
    stretch_ = v;
    ++changes_;
  }

  // Where the last layout put it, in screen pixels.
  const ScreenRect& screenRect() const { return screenRect_; }

  // Places this rectangle inside `parent`, `scale` pixels per layout unit.
  ScreenRect Place(const ScreenRect& parent, float scale) const;
  void SetScreenRect(const ScreenRect& r) { Set(screenRect_, r); }

  // Counts, over every rectangle, the ones made and gone and the changes of any field or place (a write of the
  // same bits is none): while it stands, no rectangle reads otherwise than it did.
  static uint64_t changes() { return changes_; }

 private:
  template <class V>
  void Set(V& field, const V& v) {
    if (SameBits(field, v)) return;
    field = v;
    ++changes_;
  }

  Vec2 anchor_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 offset_{0, 0};
  Vec2 size_{100, 100};
  bool stretch_ = false;
  ScreenRect screenRect_;
  static inline uint64_t changes_ = 0;
};

}  // namespace rt
