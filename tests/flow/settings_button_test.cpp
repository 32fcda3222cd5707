/*
 * Presses the settings button twice and follows the panel's animator from open to closed. An
 * observer records the triggers, while the state and the slide value show that the animation
 * really ran to its end.
 */
#include "flow/settings_button.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "runtime/animation/animator.h"
#include "support/test_world.h"

namespace game {
namespace {

TEST(SettingsButtonTest, PressesOpenThenCloseThePanel) {
  testing_support::TestWorld world;
  std::vector<std::string> triggers;
  // The observer is shared by all animators and refers to the local list, so it must be taken off
  // again before this test returns.
  rt::Animator::SetObserver({nullptr, [&](const rt::Animator&, const std::string& t) { triggers.push_back(t); }});
  auto* animator = world.Object("SettingsPanel")->AddComponent<rt::Animator>();
  ASSERT_TRUE(rt::AnimatorController::Preset("SettingsPanel", animator->controller));
  auto* button = world.Object("SettingsButton")->AddComponent<SettingsButton>();
  button->settingsButtonAnimator = animator;
  world.Frame();

  button->ToggleSettings();
  // Half a second gives the slide time to finish; right after the press it would not yet have
  // reached 1.
  world.RunFor(0.5);
  EXPECT_EQ(animator->currentState(), "Open");
  EXPECT_NEAR(animator->GetValue("panelSlide"), 1.f, 1e-3);
  button->ToggleSettings();
  world.RunFor(0.5);
  EXPECT_EQ(animator->currentState(), "Closed");
  EXPECT_FALSE(button->settingsOpen());
  EXPECT_THAT(triggers, ::testing::ElementsAre("SettingsOpen", "SettingsClose"));
  rt::Animator::SetObserver({});
}

}  // namespace
}  // namespace game
