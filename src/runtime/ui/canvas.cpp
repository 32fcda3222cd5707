/*
 * Works out a canvas's scale from the screen size, keeping the last answer with its inputs, and
 * tells the UI system when the canvas is switched on or off.
 */
#include "runtime/ui/canvas.h"

#include <cmath>

#include "runtime/assets/registry.h"
#include "runtime/core/same_bits.h"
#include "runtime/ui/ui_system.h"

namespace rt {

float Canvas::ScaleFactor(Vec2 screen) const {
  Scaled& s = scaled_;
  if (s.valid && SameBits(s.screen, screen) && SameBits(s.referenceResolution, referenceResolution) &&
      SameBits(s.matchWidthOrHeight, matchWidthOrHeight))
    return s.factor;
  float factor = 1;
  // A side of zero or less has no usable logarithm, so the factor stays 1.
  if (referenceResolution.x > 0 && referenceResolution.y > 0 && screen.x > 0 && screen.y > 0) {
    // Blend in log space so that doubling one side and halving the other balance out.
    float w = std::log2(screen.x / referenceResolution.x);
    float h = std::log2(screen.y / referenceResolution.y);
    // With the default 1080x1920 and a match of 0.5, a 2160x960 screen gives logs 1 and -1, which
    // blend to 0: factor 1.
    factor = std::exp2(Lerp(w, h, Clamp01(matchWidthOrHeight)));
  }
  s = Scaled{true, screen, referenceResolution, matchWidthOrHeight, factor};
  return factor;
}

void Canvas::OnEnable() { UI::NotifyCanvas(*this, true); }
void Canvas::OnDisable() { UI::NotifyCanvas(*this, false); }

RT_REGISTER_COMPONENT(Canvas) {
  type.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace rt
