/*
 * Publishes itself on waking so that other components can ask for the steering hint, and shows the
 * hint's canvas when asked; a missing canvas costs only a warning.
 */
#include "flow/tutorial_activator.h"

#include "runtime/assets/registry.h"
#include "runtime/core/log.h"

namespace game {

void TutorialActivator::Awake() { instance = this; }

void TutorialActivator::ActivateSwerveTutorial() {
  if (!tutorialCanvas) {
    rt::Log::Warning("TutorialActivator has no tutorialCanvas to show", &object());
    return;
  }
  tutorialCanvas->SetActive(true);
}

RT_REGISTER_COMPONENT(TutorialActivator) {
  type.Field("tutorialCanvas", &TutorialActivator::tutorialCanvas)
      .Operation("ActivateSwerveTutorial", &TutorialActivator::ActivateSwerveTutorial);
}

}  // namespace game
