#pragma once
// A progress bar: the fill shows currentValue out of maximumValue.
#include <cstdint>

#include "runtime/core/ref.h"
#include "runtime/scene/component.h"
#include "runtime/ui/ui_image.h"

namespace game {

class ProgressBar : public rt::Component {
 public:
  std::int32_t maximumValue = 0;
  std::int32_t currentValue = 0;
  rt::Ref<rt::UIImage> progressBarFill;

  void Update() override;
  // The share currentValue / maximumValue; 0 when there is no maximum.
  float FillAmount() const;
};

}  // namespace game
