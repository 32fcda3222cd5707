#pragma once
// The pull gesture's hint (a hand and "Drag down and let go"): shown by the start control once the start
// overlay is away, so the start screen asks for one thing at a time, and put away when the slingshot lets go.
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace game {

class GestureHint : public rt::Component {
 public:
  rt::Ref<rt::SceneObject> hint;

  void OnEnable() override;
  void OnDisable() override;
  void ShowHint();
  void HideHint();

 private:
  void Released(float pullAmount);
};

}  // namespace game
