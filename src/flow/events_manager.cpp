/*
 * Each function raises one event of the hub, so a component can announce a happening without
 * including the classes that react to it.
 */
#include "flow/events_manager.h"

namespace game {

void EventsManager::LevelStarted() { OnLevelStart.Raise(); }
void EventsManager::LevelCleared() { OnLevelClear.Raise(); }
void EventsManager::LevelFailed() { OnLevelFail.Raise(); }
void EventsManager::LoadNextLevel() { OnNextLevelLoad.Raise(); }
void EventsManager::RestartLevel() { OnLevelRestart.Raise(); }
void EventsManager::CoinsEarned(std::int32_t earnedCoins) { OnCoinsEarned.Raise(earnedCoins); }

}  // namespace game
