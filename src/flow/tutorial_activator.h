#pragma once
// The swerve tutorial: the steering hint shown once the vehicle has left the slingshot.
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace game {

class TutorialActivator : public rt::Component {
 public:
  static inline rt::Ref<TutorialActivator> instance;
  rt::Ref<rt::SceneObject> tutorialCanvas;

  void Awake() override;
  void ActivateSwerveTutorial();
};

}  // namespace game
