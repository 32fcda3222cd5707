/*
 * Turns the hub's three level events into analytics reports. While enabled, the component listens
 * for start, clear and fail, and each handler passes its own status and prefix to one shared
 * helper. The level number is the stored counter as Awake read it, so the reports keep one number
 * even if the counter is advanced before the scene is left.
 */
#include "flow/game_analytics_events_handler.h"

#include <string>

#include "flow/events_manager.h"
#include "runtime/assets/registry.h"
#include "runtime/loop/engine.h"
#include "runtime/services/analytics_client.h"
#include "runtime/storage/key_value_store.h"

namespace game {

namespace {
// The progression event carries the counter and the design event the active scene's name: level 7
// gives "Level_7", and at a start also "Level Start:" followed by the scene name.
void Report(rt::ProgressionStatus status, std::int32_t level, const char* designPrefix) {
  rt::AnalyticsClient::NewProgressionEvent(status, "Level_ " + std::to_string(level));
  rt::AnalyticsClient::NewDesignEvent(designPrefix + rt::Engine::Current().activeScene().name());
}
}  // namespace

// Read once: the counter of the level being played.
void GameAnalyticsEventsHandler::Awake() { currentLevel = rt::KeyValueStore::GetInt("LevelCount", 1); }

void GameAnalyticsEventsHandler::OnEnable() {
  EventsManager::OnLevelStart.Subscribe(this, &GameAnalyticsEventsHandler::TrackLevelStartEvents);
  EventsManager::OnLevelClear.Subscribe(this, &GameAnalyticsEventsHandler::TrackLevelFinishedEvents);
  EventsManager::OnLevelFail.Subscribe(this, &GameAnalyticsEventsHandler::TrackLevelFailEvents);
}

// Each pair must match one in OnEnable, or the hub would go on holding a disabled component.
void GameAnalyticsEventsHandler::OnDisable() {
  EventsManager::OnLevelStart.Unsubscribe(this, &GameAnalyticsEventsHandler::TrackLevelStartEvents);
  EventsManager::OnLevelClear.Unsubscribe(this, &GameAnalyticsEventsHandler::TrackLevelFinishedEvents);
  EventsManager::OnLevelFail.Unsubscribe(this, &GameAnalyticsEventsHandler::TrackLevelFailEvents);
}

void GameAnalyticsEventsHandler::TrackLevelStartEvents() {
  Report(rt::ProgressionStatus::Start, currentLevel, "Level Start:");
}
void GameAnalyticsEventsHandler::TrackLevelFinishedEvents() {
  Report(rt::ProgressionStatus::Complete, currentLevel, "Level Finished:");
}
void GameAnalyticsEventsHandler::TrackLevelFailEvents() {
  Report(rt::ProgressionStatus::Fail, currentLevel, "Level Failed:");
}

RT_REGISTER_COMPONENT(GameAnalyticsEventsHandler) {}

}  // namespace game
