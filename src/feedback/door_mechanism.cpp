#include "feedback/door_mechanism.h"

#include "runtime/assets/registry.h"
#include "runtime/core/log.h"
#include "runtime/loop/time.h"

namespace game {

RT_REGISTER_COMPONENT(DoorMechanism) {
  type.Field("Door", &DoorMechanism::Door)
      .Field("doorPosOpen", &DoorMechanism::doorPosOpen)
      .Field("doorPosClose", &DoorMechanism::doorPosClose)
      .Field("rotSpeed", &DoorMechanism::rotSpeed)
      .Field("doorMechBool", &DoorMechanism::doorMechBool);
}

void DoorMechanism::Update() {
  rt::SceneObject* door = Door.get();
  if (!door) {
    if (!reportedNoDoor_)
      rt::Log::Error("DoorMechanism on '" + object().Path() + "' has no Door to turn", &object());
    reportedNoDoor_ = true;
    return;
  }
  const rt::Quat goal = rt::Euler(doorMechBool ? doorPosOpen : doorPosClose);
  // Starts from the carrier's rotation, so a door driven from another object does not accumulate the turn.
  const rt::Quat from = transform().rotation();
  door->transform.SetRotation(rt::Nlerp(from, goal, rt::Clamp01(rotSpeed * rt::Time::deltaTime())));
}

}  // namespace game
