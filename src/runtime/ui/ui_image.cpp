/*
 * Guards the fill amount and registers the image's fields; fillAmount goes through its setter, so
 * loaded values are clamped too.
 */
#include "runtime/ui/ui_image.h"

#include <cmath>

#include "runtime/assets/registry.h"

namespace rt {

// Infinity gives 0 here, not 1.
void UIImage::SetFillAmount(float amount) { fillAmount_ = std::isfinite(amount) ? Clamp01(amount) : 0.f; }

RT_REGISTER_COMPONENT(UIImage) {
  type.Field("color", &UIImage::color)
      .Field("raycastTarget", &UIImage::raycastTarget)
      .Field("picture", &UIImage::picture)
      .Property("fillAmount", &UIImage::fillAmount, &UIImage::SetFillAmount);
}

}  // namespace rt
