/*
 * Keeps one sensitivity value in step between the store, the slider, the throwable object and an
 * optional label. Enabling brings the stored value into the slider; from then on the slider leads,
 * and each update copies its value to the object, the store and the label.
 */
#include "launch/camera_settings.h"

#include "runtime/assets/registry.h"
#include "runtime/core/log.h"
#include "runtime/core/same_bits.h"
#include "runtime/storage/key_value_store.h"
#include "runtime/ui/number_format.h"

namespace game {

// The slider must hold the stored value before the next Update, which would otherwise overwrite
// the sensitivity with whatever the slider held.
void CameraSettings::OnEnable() {
  if (!slider || !throwableObject) {
    rt::Log::Error("CameraSettings on '" + name() + "' needs its slider and throwableObject", &object());
    return;
  }
  if (rt::KeyValueStore::HasKey(kKey)) {
    throwableObject->sensitivity = rt::KeyValueStore::GetFloat(kKey);
    slider->SetValue(throwableObject->sensitivity);
  } else {
    // With nothing stored yet, the object's own sensitivity becomes the first saved value.
    rt::KeyValueStore::SetFloat(kKey, throwableObject->sensitivity);
  }
  slider->SetValue(rt::KeyValueStore::GetFloat(kKey));
}

void CameraSettings::Update() {
  if (!slider || !throwableObject) return;
  float value = slider->value();
  throwableObject->sensitivity = value;
  // The store leaves a value it already holds alone: once written, the same value is not written again while the
  // store is unchanged.
  if (!stored_ || !rt::SameBits(value, storedValue_) || rt::KeyValueStore::Revision() != storedRevision_) {
    rt::KeyValueStore::SetFloat(kKey, value);
    stored_ = true;
    storedValue_ = value;
    // Read after the write, so that this write does not itself count as a change next frame.
    storedRevision_ = rt::KeyValueStore::Revision();
  }
  // The empty-text test covers the first pass: a slider at 0 equals the initial shownValue_, and
  // an empty label equals the initial shownText_.
  if (valueText && (value != shownValue_ || valueText->text != shownText_ || shownText_.empty())) {
    shownValue_ = value;
    shownText_ = valueText->text = rt::NumberFormat::Fixed(value, 2);
  }
}

void CameraSettings::ShowSensitivitySettingsSlider() {
  if (slider) slider->object().SetActive(true);
}

void CameraSettings::HideSensitivitySettingsSlider() {
  if (slider) slider->object().SetActive(false);
}

void CameraSettings::ToggleSliderVisibility() {
  if (isSliderEnabled)
    HideSensitivitySettingsSlider();
  else
    ShowSensitivitySettingsSlider();
  // Starts false, so the first toggle shows the slider and the second hides it.
  isSliderEnabled = !isSliderEnabled;
}

RT_REGISTER_COMPONENT(CameraSettings) {
  type.Field("slider", &CameraSettings::slider)
      .Field("throwableObject", &CameraSettings::throwableObject)
      .Field("valueText", &CameraSettings::valueText)
      .Operation("ShowSensitivitySettingsSlider", &CameraSettings::ShowSensitivitySettingsSlider)
      .Operation("HideSensitivitySettingsSlider", &CameraSettings::HideSensitivitySettingsSlider)
      .Operation("ToggleSliderVisibility", &CameraSettings::ToggleSliderVisibility);
}

}  // namespace game
