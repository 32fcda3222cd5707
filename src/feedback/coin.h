#pragma once
// A pickup icon: flies from where it is shown to the interface's coin target and hides on arrival.
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace game {

class Coin : public rt::Component {
 public:
  rt::Ref<rt::SceneObject> finalPosition;  // taken from the pickups system whenever the icon is shown

  void OnEnable() override;
  void Update() override;
};

}  // namespace game
