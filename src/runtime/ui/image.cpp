/*
 * Registers an image's fields and holds its fill amount within 0 to 1; NaN and either infinity
 * become 0.
 */
#include "runtime/ui/image.h"

#include <cmath>

#include "runtime/assets/registry.h"

namespace rt {

void Image::SetFillAmount(float amount) { fillAmount_ = std::isfinite(amount) ? Clamp01(amount) : 0.f; }

RT_REGISTER_COMPONENT(Image) {
  type.Field("color", &Image::color)
      .Field("raycastTarget", &Image::raycastTarget)
      .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
}

}  // namespace rt
