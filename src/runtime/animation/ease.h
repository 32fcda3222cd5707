#pragma once
// Easing functions: progress 0..1 in, eased progress out (0 at 0, 1 at 1; some overshoot in between).
#include <string>
#include <vector>

#include "runtime/assets/field_codec.h"

namespace rt {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  // Flash eases follow a quadratic ease and blink along the way: the value runs ahead and falls back
  // `amplitude` times (rounded, at least once). Each blink reaches 0.25 / flashes of the whole way;
  // `period` fades the blinks toward the end: their size is scaled by (1 - t)^period (0 keeps them even).
  InFlash,
  OutFlash,
  InOutFlash,
};

inline constexpr float kFlashAmplitudeDefault = 1.f;  // one blink
inline constexpr float kFlashPeriodDefault = 0.f;     // blinks of even size

// t is clamped to 0..1; amplitude and period only matter to the flash eases.
float EaseValue(Ease ease, float t, float amplitude = kFlashAmplitudeDefault, float period = kFlashPeriodDefault);

}  // namespace rt

template <>
struct rt::EnumNames<rt::Ease> {
  static inline const std::vector<std::string> names{
      "Linear", "InQuad",  "OutQuad", "InOutQuad", "InCubic",  "OutCubic",  "InOutCubic",
      "InSine", "OutSine", "InOutSine", "InFlash", "OutFlash", "InOutFlash"};
};
