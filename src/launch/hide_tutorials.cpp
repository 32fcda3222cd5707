#include "launch/hide_tutorials.h"

#include "flow/tutorial_activator.h"
#include "flow/tutorial_view.h"

void HideTutorials() {
  if (auto* view = game::TutorialView::instance.get()) view->DisableTutorial();
  if (auto* activator = game::TutorialActivator::instance.get())
    if (auto* canvas = activator->tutorialCanvas.get()) canvas->SetActive(false);
}
