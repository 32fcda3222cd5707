// The autopilot's taps on the screen buttons: the most urgent one a player could press, as buttons come and go.
#include <gtest/gtest.h>

#include <string>

#include "app/autopilot.h"
#include "runtime/core/log.h"
#include "runtime/input/input.h"
#include "runtime/loop/engine.h"
#include "runtime/ui/button.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/ui_rect.h"
#include "support/test_world.h"

namespace app {
namespace {

using testing_support::TestWorld;

class AutopilotButtons : public ::testing::Test {
 protected:
  AutopilotButtons() {
    rt::Input::SetSource(&autopilot);
    // The screens' components are not in this scene: each press warns that its binding finds nothing.
    rt::Log::SetStderrEnabled(false);
    canvas = world.Object("Canvas");
    canvas->AddComponent<rt::Canvas>();
  }
  ~AutopilotButtons() override {
    rt::Input::SetSource(nullptr);
    rt::Log::SetStderrEnabled(true);
  }
  // A button on the canvas bound to `component`'s `operation`, as a screen's button is in the scene files.
  rt::Button* MakeButton(const std::string& name, const char* component, const char* operation) {
    rt::SceneObject* o = world.Object(name, canvas);
    o->AddComponent<rt::UIRect>();
    auto* b = o->AddComponent<rt::Button>();
    b->onClick.push_back({rt::Ref<rt::SceneObject>(o), component, operation});
    return b;
  }

  TestWorld world;
  Autopilot autopilot;
  rt::SceneObject* canvas = nullptr;
};

TEST_F(AutopilotButtons, TapsTheMostUrgentScreenButtonShownAsButtonsComeAndGo) {
  rt::Button* settings = MakeButton("Settings", "SettingsView", "Open");  // no screen button: never tapped
  rt::Button* start = MakeButton("Start", "TutorialView", "StartGame");
  world.Frames(60);  // a player reads the screen for 0.6 s, then taps
  EXPECT_EQ(start->pressCount(), 1);

  // The end screen's button, made while playing, goes before the start tap.
  rt::Button* next = MakeButton("Next", "WinView", "LoadNextLevel");
  world.Frames(60);
  EXPECT_GE(next->pressCount(), 1);
  EXPECT_EQ(start->pressCount(), 1);

  // Hidden, it cannot be pressed: the start tap is next again.
  next->object().SetActive(false);
  world.Frames(60);
  EXPECT_GE(start->pressCount(), 2);

  // A destroyed button is passed over; one made in its place is tapped.
  const int nextPresses = next->pressCount();
  rt::Destroy(&start->object());
  world.Frame();
  rt::Button* retry = MakeButton("Retry", "LoseView", "RestartLevel");
  world.Frames(60);
  EXPECT_GE(retry->pressCount(), 1);
  EXPECT_EQ(next->pressCount(), nextPresses);
  EXPECT_EQ(settings->pressCount(), 0);
}

}  // namespace
}  // namespace app
