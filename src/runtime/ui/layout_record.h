#pragma once
// What the interface's last layout was worked out from, so that a frame in which none of it changed keeps that
// layout instead of placing every rectangle again.
#include <cstdint>
#include <vector>

#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/ui/ui_rect.h"

namespace rt {

class Canvas;

class LayoutRecord {
 public:
  // Whether laying out `canvases` (in draw order, each with its scale) on a screen of `screen` pixels would
  // come out as the recorded layout did. While no rectangle anywhere has changed (their setters count), the
  // recorded ones read as they did; after a change each recorded one is compared, and a record found to hold
  // takes the new count. The hierarchy, objects switched on or off and components added are told by the scene's
  // own change counts.
  bool Holds(Vec2 screen, const std::vector<Canvas*>& canvases, const std::vector<float>& scales);
  // Starts a new record for a layout about to be made from these; the layout then adds each rectangle it places.
  void Start(Vec2 screen, const std::vector<Canvas*>& canvases, const std::vector<float>& scales);
  void AddRect(UIRect& rect);
  // Makes the next layout a full one.
  void Forget() { valid_ = false; }
  // The scene's count of activation changes, which the interface's other kept findings (its canvases) go by too.
  static uint64_t activationChanges() { return Component::activationChanges(); }

 private:
  struct RectInputs {
    Ref<UIRect> rect;  // reads empty once the rectangle is gone
    Vec2 anchor, pivot, offset, size;
    bool stretch = false;
    ScreenRect placed;  // what the layout gave it; code that sets a rectangle's place itself is overwritten
  };
  static bool Same(const RectInputs& was, const UIRect& now);

  bool valid_ = false;
  Vec2 screen_{0, 0};
  uint64_t parentChanges_ = 0;
  uint64_t activationChanges_ = 0;
  uint64_t rectChanges_ = 0;  // the rectangles' count when the recorded ones last read as recorded
  std::vector<Canvas*> canvases_;
  std::vector<float> scales_;
  std::vector<RectInputs> rects_;
  size_t added_ = 0;  // entries of rects_ filled by the layout under way
};

}  // namespace rt
