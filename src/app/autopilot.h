#pragma once
// Plays the game as a person would: taps start, waits for the slingshot, drags down and lets go, steers, and
// presses next or restart on the end screens. By default it plans each throw from the level (a full pull, then
// the course's line through its platforms and pads, around its obstacles, to the landing zone); given a throw,
// it makes that one in every level instead, as a player's finger would.
#include <cstdint>
#include <optional>
#include <vector>

#include "app/course_route.h"
#include "app/throw_gesture.h"
#include "runtime/core/ref.h"
#include "runtime/input/input.h"

namespace game {
class PullObject;
class ThrowableObject;
}  // namespace game

namespace rt {
class Button;
class Scene;
}  // namespace rt

namespace app {

class Autopilot : public rt::InputSource {
 public:
  Autopilot() = default;
  // Plans the steering as ever but pulls only this far (0.3 exclusive to 1).
  explicit Autopilot(float pull) : plannedPull_(pull) {}
  explicit Autopilot(ThrowGesture hand) : hand_(std::move(hand)) {}

  void Sample(const rt::InputFrame& previous, double unscaledTime, rt::InputFrame& out) override;

 private:
  enum class Phase { Waiting, Pulling, Steering, Landed };
  void StartScene();
  bool PressScreenButton(double now, rt::InputFrame& out);
  void Pull(const game::PullObject& pull, rt::InputFrame& out);
  void SteerAlongRoute(const rt::InputFrame& previous, const game::ThrowableObject& throwable, rt::InputFrame& out);
  void SteerBySwipes(rt::InputFrame& out);
  void FindScreenButtons(const rt::Scene& scene);

  // The scene's buttons bound to a screen button's operation, in the order they were made, each with the most
  // urgent kind its bindings name; found again when the scene's components change.
  struct ScreenButton {
    rt::Ref<rt::Button> button;
    size_t kind;
  };
  std::vector<ScreenButton> screenButtons_;
  uint64_t buttonsAt_ = 0;  // the scene's component changes when they were found (never 0)

  float plannedPull_ = 1;
  std::optional<ThrowGesture> hand_;
  CourseRoute route_;
  int sceneLoad_ = -1;
  Phase phase_ = Phase::Waiting;
  double buttonSeenAt_ = -1;
  double pressedAt_ = -1;
  int pullFrame_ = 0;
  double launchedAt_ = -1;  // game time of the launch
  size_t swipe_ = 0;         // the hand's next or current swipe
  double swipeStartedAt_ = -1;
  rt::Vec2 pointer_{540, 960};
};

}  // namespace app
