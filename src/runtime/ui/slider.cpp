#include "runtime/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "runtime/assets/registry.h"
#include "runtime/core/math.h"

namespace rt {

float Slider::value() const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  return Clamp(value_, lo, hi);
}

void Slider::SetValueWithoutNotify(float v) {
  // Kept as given and clamped on reading, so the order in which scene data sets the three does not matter.
  if (std::isfinite(v)) value_ = v;
}

void Slider::SetValue(float v) {
  float before = value();
  SetValueWithoutNotify(v);
  if (value() == before) return;
  float now = value();
  // A copy: a listener may add or remove listeners.
  auto listeners = listeners_;
  for (auto& [id, fn] : listeners) fn(now);
}

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(minValue, maxValue, Clamp01(t))); }

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return Clamp01((value() - minValue) / (maxValue - minValue));
}

int Slider::AddListener(std::function<void(float)> listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void Slider::RemoveListener(int id) {
  std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
}

RT_REGISTER_COMPONENT(Slider) {
  type.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("interactable", &Slider::interactable)
      .Property("value", &Slider::value, &Slider::SetValueWithoutNotify);
}

}  // namespace rt
