#pragma once
// Swings a door toward its open or closed angles, a share of the remaining turn each frame.
#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace game {

class DoorMechanism : public rt::Component {
 public:
  rt::Ref<rt::SceneObject> Door;
  rt::Vec3 doorPosOpen{0, 0, 0};   // Euler degrees of the open door
  rt::Vec3 doorPosClose{0, 0, 0};  // Euler degrees of the closed door
  float rotSpeed = 1;              // share of the remaining turn covered per second
  bool doorMechBool = false;       // true: toward open; set by the scene or an animation

  void Update() override;

 private:
  bool reportedNoDoor_ = false;
};

}  // namespace game
