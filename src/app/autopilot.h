#pragma once
// Plays the game as a person would: taps start, waits for the slingshot, drags down and lets go, steers toward
// the stack platforms ahead and then the landing zone, and presses next or restart on the end screens.
#include <vector>

#include "runtime/core/ref.h"
#include "runtime/input/input.h"
#include "runtime/scene/scene_object.h"

namespace app {

class Autopilot : public rt::InputSource {
 public:
  void Sample(const rt::InputFrame& previous, double unscaledTime, rt::InputFrame& out) override;

 private:
  enum class Phase { Waiting, Pulling, Steering, Landed };
  void StartScene(double now);
  bool PressScreenButton(double now, rt::InputFrame& out);
  float SteeringTargetX(float vehicleZ) const;

  int sceneLoad_ = -1;
  Phase phase_ = Phase::Waiting;
  double buttonSeenAt_ = -1;
  double pressedAt_ = -1;
  int pullFrame_ = 0;
  rt::Vec2 pointer_{540, 960};
  std::vector<rt::Ref<rt::SceneObject>> landZones_;
};

}  // namespace app
