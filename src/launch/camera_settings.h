#pragma once
// The steering sensitivity slider, kept under "sensitivityX" and shown with two decimals.
#include <cstdint>
#include <string>

#include "launch/throwable_object.h"
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"
#include "runtime/ui/slider.h"
#include "runtime/ui/text.h"

namespace game {

class CameraSettings : public rt::Component {
 public:
  rt::Ref<rt::Slider> slider;
  rt::Ref<ThrowableObject> throwableObject;
  rt::Ref<rt::Text> valueText;

  void OnEnable() override;
  void Update() override;

  void ShowSensitivitySettingsSlider();
  void HideSensitivitySettingsSlider();
  void ToggleSliderVisibility();

  static constexpr const char* kKey = "sensitivityX";

 private:
  bool isSliderEnabled = false;
  float shownValue_ = 0;  // the value the label was last written for, and the text written
  std::string shownText_;
  bool stored_ = false;  // the value last written to the store, and the store's revision after it
  float storedValue_ = 0;
  std::uint64_t storedRevision_ = 0;
};

}  // namespace game
