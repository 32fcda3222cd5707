#pragma once
// The start overlay: waits for the start tap, and hides itself when the level ends.
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace game {

class TutorialView : public rt::Component {
 public:
  rt::Ref<rt::SceneObject> tutorial;
  static inline rt::Ref<TutorialView> instance;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void StartGame();
  void DisableTutorial();
};

}  // namespace game
