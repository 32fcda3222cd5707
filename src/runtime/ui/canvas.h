#pragma once
// A screen-space canvas: its object and everything below it are shown or hidden as a whole.
#include "runtime/core/math.h"
#include "runtime/ui/ui_behaviour.h"

namespace rt {

class Canvas : public UIBehaviour {
 public:
  Vec2 referenceResolution{1080, 1920};  // pixels the layout is designed for
  float matchWidthOrHeight = 0.5f;       // 0 scales with the screen's width, 1 with its height
  int sortingOrder = 0;                  // higher canvases are drawn over lower ones and take the pointer first

  // Pixels of the screen per layout unit, for a screen of `screen` pixels.
  float ScaleFactor(Vec2 screen) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // The last factor worked out and what it was worked out from: the layout asks every frame, and the answer
  // changes only with the screen or the canvas's settings.
  struct Scaled {
    bool valid = false;
    Vec2 screen{0, 0};
    Vec2 referenceResolution{0, 0};
    float matchWidthOrHeight = 0;
    float factor = 1;
  };
  mutable Scaled scaled_;
};

}  // namespace rt
