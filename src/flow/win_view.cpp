/*
 * Passes the win screen's next-level press to the hub, where an enabled LevelManager acts on it.
 */
#include "flow/win_view.h"

#include "flow/events_manager.h"
#include "runtime/assets/registry.h"

namespace game {

void WinView::Awake() { instance = this; }
void WinView::LoadNextLevel() { EventsManager::LoadNextLevel(); }

RT_REGISTER_COMPONENT(WinView) { type.Operation("LoadNextLevel", &WinView::LoadNextLevel); }

}  // namespace game
