// The same gesture played on a 540 x 960 window and as a replay on the reference screen: the start tap, a full
// pull and a swipe to the right take the vehicle to the same place.
#include <gtest/gtest.h>

#include <functional>

#include "app/game_session.h"
#include "launch/pull_object.h"
#include "launch/vehicle.h"
#include "runtime/core/log.h"
#include "runtime/input/input.h"
#include "runtime/input/window_input.h"
#include "runtime/ui/ui_system.h"
#include "support/temp_folder.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// What the finger does on one frame, in pixels of the reference screen.
struct Touch {
  enum Kind { None, Down, Move, Up } kind = None;
  rt::Vec2 at{0, 0};
};

// The player: taps start, pulls the slingshot fully once it is armed, then swipes 200 reference pixels right.
class Gesture {
 public:
  Touch Next(int frame) {
    const rt::Vec2 middle = rt::Input::referenceScreen() * 0.5f;
    game::PullObject* pull = game::PullObject::instance.get();
    if (frame == 20) return {Touch::Down, StartButton()};
    if (frame == 21) return {Touch::Up, StartButton()};
    if (pullAt_ < 0 && pull && pull->isPullable) pullAt_ = frame;
    if (pullAt_ < 0) return {};
    const int t = frame - pullAt_, swipe = t - 40;
    if (t == 0) return {Touch::Down, middle};
    if (t == 1) return {Touch::Move, middle - rt::Vec2(0, 40)};
    if (t == 2) return {Touch::Up, middle - rt::Vec2(0, 40)};
    if (swipe == 0) return {Touch::Down, middle};
    if (swipe > 0 && swipe <= 20) return {Touch::Move, middle + rt::Vec2(10 * swipe, 0)};
    if (swipe == 21) return {Touch::Up, middle + rt::Vec2(200, 0)};
    return {};
  }

  int pullFrame() const { return pullAt_; }

  // Where the start button is, from this screen's layout, on the reference screen.
  std::function<rt::Vec2()> StartButton;

 private:
  int pullAt_ = -1;
};

// Plays the gesture as a replay does: positions straight on the reference screen.
class ReplayFinger : public rt::InputSource {
 public:
  Touch touch;
  void Sample(const rt::InputFrame& previous, double, rt::InputFrame& out) override {
    out = rt::InputFrame();
    out.pointerPosition = touch.kind == Touch::None ? previous.pointerPosition : touch.at;
    out.pointerDown = touch.kind == Touch::Down;
    out.pointerUp = touch.kind == Touch::Up;
    out.pointerHeld = touch.kind == Touch::Down || touch.kind == Touch::Move || (previous.pointerHeld && !out.pointerUp);
  }
};

rt::Vec2 StartButtonCentre() {
  rt::ScreenRect rect;
  EXPECT_TRUE(rt::UI::ScreenRectOf("Canvas Start/Overlay/Start Button", rect));
  return rect.center();
}

// The vehicle's x 40 frames after the swipe, played in a window of `window` pixels or (zero) as a replay.
float SteeredX(glm::ivec2 window) {
  testing_support::TempFolder data;
  app::Options options;
  options.headless = true;
  options.dataDir = data.path().string();
  options.assetsDir = std::string(SLINGSHOT_SOURCE_DIR) + "/assets";
  app::GameSession session;
  std::string error;
  EXPECT_TRUE(session.Boot(options, "", true, error)) << error;
  rt::Log::SetStderrEnabled(false);
  const bool inWindow = window.x > 0;
  const rt::Vec2 toWindow = inWindow ? rt::Vec2(window) / rt::Input::referenceScreen() : rt::Vec2(1);
  rt::WindowInput mouse;
  ReplayFinger finger;
  if (inWindow) {
    rt::UI::SetScreenSize(rt::Vec2(window));  // as the window driver does
    mouse.SetWindowSize(window);
    rt::Input::SetSource(&mouse);
  } else {
    rt::Input::SetSource(&finger);
  }
  Gesture gesture;
  gesture.StartButton = [&] { return StartButtonCentre() / toWindow; };
  EXPECT_TRUE(session.engine().LoadSceneNow(1)) << session.engine().lastLoadError;
  float x = 0;
  for (int f = 0; f < 60 * 20 && !session.engine().loadPending(); ++f) {
    const Touch t = gesture.Next(f);
    if (inWindow) {
      rt::WindowEvents events;
      const glm::ivec2 at(glm::round(t.at * toWindow));
      if (t.kind == Touch::Down || t.kind == Touch::Up) events.mouseButtons.push_back({1, t.kind == Touch::Down, at});
      events.mousePosition = t.kind == Touch::None ? glm::ivec2(glm::round(rt::Input::mousePosition() * toWindow)) : at;
      mouse.Feed(events);
    } else {
      finger.touch = t;
    }
    session.Frame(kFrame);
    if (gesture.pullFrame() >= 0 && f == gesture.pullFrame() + 100) {
      if (game::Vehicle* v = game::Vehicle::instance.get()) x = v->transform().position().x;
      break;
    }
  }
  rt::Input::SetSource(nullptr);
  session.Shutdown();
  rt::Log::SetStderrEnabled(true);
  return x;
}

TEST(WindowSteering, ASwipeInAHalfSizeWindowSteersAsFarAsTheSameSwipeInAReplay) {
  const float replay = SteeredX({0, 0});
  EXPECT_GT(replay, 0.2f) << "the swipe to the right steered the vehicle right";
  EXPECT_NEAR(SteeredX({540, 960}), replay, 0.01f);
}

}  // namespace
