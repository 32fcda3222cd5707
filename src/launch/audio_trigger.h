#pragma once
// A sound along the course: plays its cue, and switches an object on, as the vehicle passes.
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace game {

class AudioTrigger : public rt::Component {
 public:
  int audioID = 10;
  rt::Ref<rt::SceneObject> target;  // optional

  void OnTriggerEnter(rt::Collider& other) override;
};

}  // namespace game
