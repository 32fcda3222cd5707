/*
 * Hides the tutorial view and the activator's canvas independently, skipping whichever reference
 * is null.
 */
#include "launch/HideTutorials.h"

#include "flow/TutorialActivator.h"
#include "flow/TutorialView.h"

void HideTutorials() {
  if (auto* view = TutorialView::instance.get()) view->DisableTutorial();
  if (auto* activator = TutorialActivator::instance.get())
    if (auto* canvas = activator->tutorialCanvas.get()) canvas->SetActive(false);
}
