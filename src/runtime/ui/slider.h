#pragma once
// A horizontal slider between a minimum and a maximum; the pointer drags its value.
#include <functional>
#include <utility>
#include <vector>

#include "runtime/ui/ui_behaviour.h"

namespace rt {

class Slider : public UIBehaviour {
 public:
  Slider() = default;
  // A copy keeps the settings; listeners belong to the original.
  Slider(const Slider& o)
      : UIBehaviour(o), minValue(o.minValue), maxValue(o.maxValue), interactable(o.interactable), value_(o.value_) {}

  float minValue = 0;
  float maxValue = 1;
  bool interactable = true;

  // Always within [minValue, maxValue] (either way round).
  float value() const;
  // Sets the value (clamped) and tells the listeners when it changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // The value for a pointer at share `t` (0..1) of the slider's width.
  void SetNormalizedValue(float t);
  float normalizedValue() const;

  // Called with the new value after every change through SetValue or the pointer.
  int AddListener(std::function<void(float)> listener);
  void RemoveListener(int id);

 private:
  float value_ = 0;
  int nextListener_ = 1;
  std::vector<std::pair<int, std::function<void(float)>>> listeners_;
};

}  // namespace rt
