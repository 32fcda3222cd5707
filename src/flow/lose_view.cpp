/*
 * Lets a scene control ask for a restart through the hub, without knowing who answers.
 */
#include "flow/lose_view.h"

#include "flow/events_manager.h"
#include "runtime/assets/registry.h"

namespace game {

void LoseView::RestartLevel() { EventsManager::RestartLevel(); }

RT_REGISTER_COMPONENT(LoseView) { type.Operation("RestartLevel", &LoseView::RestartLevel); }

}  // namespace game
