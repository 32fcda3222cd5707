/*
 * Hides the tutorial view and the activator's canvas independently, so a missing one does not keep
 * the other showing.
 */
#include "launch/hide_tutorials.h"

#include "flow/tutorial_activator.h"
#include "flow/tutorial_view.h"

namespace game {

void HideTutorials() {
  if (auto* view = TutorialView::instance.get()) view->DisableTutorial();
  if (auto* activator = TutorialActivator::instance.get())
    if (auto* canvas = activator->tutorialCanvas.get()) canvas->SetActive(false);
}

}  // namespace game
