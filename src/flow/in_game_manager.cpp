#include "flow/in_game_manager.h"

#include "flow/events_manager.h"
#include "runtime/assets/registry.h"

namespace game {

// With no subscriber (no enabled LevelManager) the list is empty and nothing happens, as with the hub's raises.
void InGameManager::LoadNextLevel() { rt::Event<>::Call(EventsManager::OnNextLevelLoad.list()); }
void InGameManager::RestartLevel() { rt::Event<>::Call(EventsManager::OnLevelRestart.list()); }

RT_REGISTER_COMPONENT(InGameManager) {
  type.Operation("LoadNextLevel", &InGameManager::LoadNextLevel).Operation("RestartLevel", &InGameManager::RestartLevel);
}

}  // namespace game
