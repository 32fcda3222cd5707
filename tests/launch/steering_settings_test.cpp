// The stored steering settings: the update-mode toggle and the sensitivity slider.
#include <gtest/gtest.h>

#include "launch/camera_settings.h"
#include "launch/launch_scene.h"
#include "launch/movement_update_method_toggler.h"
#include "runtime/storage/key_value_store.h"
#include "runtime/ui/number_format.h"
#include "runtime/ui/slider.h"
#include "runtime/ui/text.h"

namespace {

using game::CameraSettings;
using game::MovementUpdateMethodToggler;
using testing_support::LaunchScene;
using rt::KeyValueStore;
using testing_support::TestWorld;

// Checks that the steering mode and the sensitivity survive in the key-value store and reach the
// throwable. Each test seeds the store where it needs to, adds the components under test,
// activates the scene and then runs frames or calls a toggle, comparing the store, the throwable
// and the label text. Components have to be added before the scene is activated, since the tests
// expect stored values to be picked up by activation and the first frame.
class SteeringSettings : public testing::Test {
 protected:

  MovementUpdateMethodToggler* AddToggler() {
    toggler = world.Object("ModeToggle")->AddComponent<MovementUpdateMethodToggler>();
    toggler->stateText = world.Object("ModeLabel")->AddComponent<rt::Text>();
    return toggler;
  }

  // Wires the slider, its label and the scene's throwable by hand, so a sensitivity change can be
  // read on the throwable itself.
  CameraSettings* AddCameraSettings() {
    auto* holder = world.Object("Settings");
    settings = holder->AddComponent<CameraSettings>();
    settings->slider = world.Object("Slider")->AddComponent<rt::Slider>();
    settings->valueText = world.Object("SliderLabel")->AddComponent<rt::Text>();
    settings->throwableObject = scene.throwable;
    return settings;
  }

  TestWorld world;
  // Built from `world`, so it has to stay declared after it; members are initialised in
  // declaration order.
  LaunchScene scene{world};
  MovementUpdateMethodToggler* toggler = nullptr;
  CameraSettings* settings = nullptr;
};

struct StoredModeCase {
  int stored;
  bool fixedSteps;
  const char* label;
  const char* line;
};

// WithParamInterface adds only the parameter, because the fixture already derives from
// testing::Test.
class StoredUpdateMode : public SteeringSettings, public testing::WithParamInterface<StoredModeCase> {};

TEST_P(StoredUpdateMode, TheStoredModeIsAppliedOnTheFirstFrame) {
  KeyValueStore::SetInt("UpdateState", GetParam().stored);
  AddToggler();
  scene.Activate();
  world.Frame();
  EXPECT_EQ(scene.throwable->updateOverFixedUpdate, GetParam().fixedSteps);
  EXPECT_EQ(toggler->stateText->text, GetParam().label);
  EXPECT_TRUE(world.log().Contains(GetParam().line));
}

// Only 1 selects the normal update. 0 and the out-of-range 7 both give fixed steps, so an
// unexpected stored number still yields a defined mode.
INSTANTIATE_TEST_SUITE_P(Values, StoredUpdateMode,
                         testing::Values(StoredModeCase{1, false, "Nrml Updt Enbd", "Normal update Enabled"},
                                         StoredModeCase{0, true, "Fxd Updt Enbd", "Fixed update Enabled"},
                                         StoredModeCase{7, true, "Fxd Updt Enbd", "Fixed update Enabled"}));

TEST_F(SteeringSettings, TheToggleFlipsTheModeAndStoresIt) {
  // Starting from 7 shows that toggling normalises the stored number: 7 counts as fixed, so the
  // first toggle stores 1 and the second 0, never 7 again.
  KeyValueStore::SetInt("UpdateState", 7);
  AddToggler();
  scene.Activate();
  world.Frame();
  toggler->ToggleMovementUpdateMethod();
  EXPECT_EQ(KeyValueStore::GetInt("UpdateState"), 1);
  EXPECT_FALSE(scene.throwable->updateOverFixedUpdate);
  EXPECT_EQ(toggler->stateText->text, "Nrml Updt Enbd");
  toggler->ToggleMovementUpdateMethod();
  EXPECT_EQ(KeyValueStore::GetInt("UpdateState"), 0);
  EXPECT_TRUE(scene.throwable->updateOverFixedUpdate);
  EXPECT_EQ(toggler->stateText->text, "Fxd Updt Enbd");
  // One line comes from applying the stored 7 on the first frame, the other from the second
  // toggle.
  EXPECT_EQ(world.log().Count("Fixed update Enabled"), 2);
}

TEST_F(SteeringSettings, AFirstRunStoresTheDefaultsAndLeavesTheBodysMode) {
  // Set to true beforehand so that an untouched flag can be told from one set to the normal mode,
  // which would be false.
  scene.throwable->updateOverFixedUpdate = true;
  AddToggler();
  AddCameraSettings();
  scene.Activate();
  world.Frame();
  EXPECT_EQ(KeyValueStore::GetInt("UpdateState"), 1);
  EXPECT_EQ(toggler->stateText->text, "Nrml Updt Enbd");
  EXPECT_TRUE(scene.throwable->updateOverFixedUpdate);
  EXPECT_FLOAT_EQ(KeyValueStore::GetFloat("sensitivityX"), 0.001f);
  EXPECT_FLOAT_EQ(settings->slider->value(), 0.001f);
  // The default 0.001 shown with two decimals.
  EXPECT_EQ(settings->valueText->text, "0.00");
}

TEST_F(SteeringSettings, TheSliderAloneDecidesTheSensitivity) {
  KeyValueStore::SetFloat("sensitivityX", 0.5f);
  AddCameraSettings();
  scene.Activate();
  // Read before any frame has run: activation alone carries the stored value to the throwable and
  // the slider.
  EXPECT_FLOAT_EQ(scene.throwable->sensitivity, 0.5f);
  EXPECT_FLOAT_EQ(settings->slider->value(), 0.5f);
  settings->slider->SetValue(0.257f);
  world.Frame();
  EXPECT_FLOAT_EQ(scene.throwable->sensitivity, 0.257f);
  EXPECT_FLOAT_EQ(KeyValueStore::GetFloat("sensitivityX"), 0.257f);
  EXPECT_EQ(settings->valueText->text, rt::NumberFormat::Fixed(0.257, 2));
}

TEST_F(SteeringSettings, TheSlidersValueIsStoredAgainAfterTheStoreChanges) {
  AddCameraSettings();
  scene.Activate();
  settings->slider->SetValue(0.3f);
  world.Frame();
  // Asserted, as the steps below only mean something once 0.3 has been stored.
  ASSERT_FLOAT_EQ(KeyValueStore::GetFloat("sensitivityX"), 0.3f);
  // Another writer, a delete and a wiped store: each is set right on the next frame.
  KeyValueStore::SetFloat("sensitivityX", 0.9f);
  world.Frame();
  EXPECT_FLOAT_EQ(KeyValueStore::GetFloat("sensitivityX"), 0.3f);
  KeyValueStore::DeleteKey("sensitivityX");
  world.Frame();
  // The -1 fallback makes a key that was not written back show up as a wrong value.
  EXPECT_FLOAT_EQ(KeyValueStore::GetFloat("sensitivityX", -1.f), 0.3f);
  KeyValueStore::DeleteAll();
  world.Frame();
  EXPECT_FLOAT_EQ(KeyValueStore::GetFloat("sensitivityX", -1.f), 0.3f);
  // A new value must be stored too, so what is written back follows the slider and not a
  // remembered 0.3.
  settings->slider->SetValue(0.4f);
  world.Frame();
  EXPECT_FLOAT_EQ(KeyValueStore::GetFloat("sensitivityX"), 0.4f);
}

TEST_F(SteeringSettings, TheFirstToggleShowsTheSlider) {
  AddCameraSettings();
  scene.Activate();
  // Hidden through the object itself rather than the settings, so the first toggle has to show it.
  settings->slider->object().SetActive(false);
  settings->ToggleSliderVisibility();
  EXPECT_TRUE(settings->slider->object().activeSelf());
  settings->ToggleSliderVisibility();
  EXPECT_FALSE(settings->slider->object().activeSelf());
}

}  // namespace
