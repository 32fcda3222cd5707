/*
 * Passes the share of two integers to a fill image at every update, so other code only sets the
 * numbers.
 */
#include "flow/progress_bar.h"

#include "runtime/assets/registry.h"
#include "runtime/core/log.h"

namespace game {

float ProgressBar::FillAmount() const {
  if (maximumValue == 0) return 0;
  // Dividing as floats keeps the fraction: 3 of 4 gives 0.75, where integers would give 0.
  return static_cast<float>(currentValue) / static_cast<float>(maximumValue);
}

void ProgressBar::Update() {
  if (!progressBarFill) {
    rt::Log::WarningOnce("ProgressBar has no progressBarFill image", &object());
    return;
  }
  progressBarFill->SetFillAmount(FillAmount());
}

RT_REGISTER_COMPONENT(ProgressBar) {
  type.Field("maximumValue", &ProgressBar::maximumValue)
      .Field("currentValue", &ProgressBar::currentValue)
      .Field("progressBarFill", &ProgressBar::progressBarFill);
}

}  // namespace game
