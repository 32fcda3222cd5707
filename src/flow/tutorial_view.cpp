/*
 * Ties the start overlay to the level's course: StartGame hides the overlay and announces the
 * start, and a clear or a fail later hides the component's own object. It listens for both endings
 * only while enabled.
 */
#include "flow/tutorial_view.h"

#include "flow/events_manager.h"
#include "runtime/assets/registry.h"
#include "runtime/core/log.h"

namespace game {

void TutorialView::Awake() { instance = this; }

void TutorialView::OnEnable() {
  EventsManager::OnLevelFail.Subscribe(this, &TutorialView::DisableTutorial);
  EventsManager::OnLevelClear.Subscribe(this, &TutorialView::DisableTutorial);
}

void TutorialView::OnDisable() {
  EventsManager::OnLevelClear.Unsubscribe(this, &TutorialView::DisableTutorial);
  EventsManager::OnLevelFail.Unsubscribe(this, &TutorialView::DisableTutorial);
}

// The start is announced even when there is no overlay to hide, so a scene without one can still
// begin its level.
void TutorialView::StartGame() {
  if (tutorial)
    tutorial->SetActive(false);
  else
    rt::Log::Warning("TutorialView has no tutorial overlay to hide", &object());
  EventsManager::LevelStarted();
}

// Hiding its own object switches the component off, which leaves both events.
void TutorialView::DisableTutorial() { object().SetActive(false); }

RT_REGISTER_COMPONENT(TutorialView) {
  type.Field("tutorial", &TutorialView::tutorial)
      .Operation("StartGame", &TutorialView::StartGame)
      .Operation("DisableTutorial", &TutorialView::DisableTutorial);
}

}  // namespace game
