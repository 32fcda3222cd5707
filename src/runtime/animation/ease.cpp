/*
 * Maps progress in 0..1 to eased progress with a closed formula for each curve, clamping input
 * outside that range. The flash curves add a sine ripple to a quadratic base.
 */
#include "runtime/animation/ease.h"

#include <cmath>

namespace rt {
namespace {

constexpr float kPi = 3.14159265358979f;

float InOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }

// Here amplitude is the number of flashes, rounded and at least 1, and period is the power of the
// fade, where 0 or less means no fade. An amplitude of 4 gives four sine cycles swinging at most
// 0.25 / 4 = 0.0625 either way.
float Blink(float t, float amplitude, float period) {
  int flashes = std::max(1, static_cast<int>(std::lround(amplitude)));
  float fade = period == 0 ? 1.f : std::pow(1 - t, std::max(period, 0.f));
  return 0.25f / static_cast<float>(flashes) * std::sin(2 * kPi * static_cast<float>(flashes) * t) * fade;
}

}  // namespace

float EaseValue(Ease ease, float t, float amplitude, float period) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return InOutQuad(t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return 0.5f * (1 - std::cos(t * kPi));
    case Ease::InFlash: return t * t + Blink(t, amplitude, period);
    case Ease::OutFlash: return 1 - (1 - t) * (1 - t) + Blink(t, amplitude, period);
    case Ease::InOutFlash: return InOutQuad(t) + Blink(t, amplitude, period);
  }
  return t;
}

}  // namespace rt
