/*
 * Keeps two stored numbers apart: the build index of the scene being played, and a level counter
 * that goes on growing when the scenes loop. Awake resets time and gravity and records the scene,
 * Start reads the counter and shows it, and the hub's events then lead to a scene load. A change
 * to the counter lives in the field until SaveData writes it.
 */
#include "flow/level_manager.h"

#include <string>

#include "flow/events_manager.h"
#include "runtime/assets/registry.h"
#include "runtime/core/log.h"
#include "runtime/loop/engine.h"
#include "runtime/loop/time.h"
#include "runtime/physics/physics.h"
#include "runtime/services/analytics_client.h"
#include "runtime/storage/key_value_store.h"

namespace game {

using rt::KeyValueStore;

namespace {
rt::Scene& ActiveScene() { return rt::Engine::Current().activeScene(); }
}  // namespace

void LevelManager::Awake() {
  instance = this;
  // A level left during the slowed, weak-gravity flight must not hand its physics to the next attempt.
  rt::Time::SetTimeScale(1);
  rt::Physics::SetGravity(rt::Physics::kDefaultGravity);
  // The boot scene reads this key, so the next run of the game starts at this level.
  KeyValueStore::SetInt("SceneIndex", ActiveScene().buildIndex());
}

void LevelManager::OnEnable() {
  EventsManager::OnLevelRestart.Subscribe(this, &LevelManager::RestartLevel);
  EventsManager::OnNextLevelLoad.Subscribe(this, &LevelManager::LoadNextLevel);
}

void LevelManager::OnDisable() {
  EventsManager::OnLevelRestart.Unsubscribe(this, &LevelManager::RestartLevel);
  EventsManager::OnNextLevelLoad.Unsubscribe(this, &LevelManager::LoadNextLevel);
}

void LevelManager::Start() {
  // Loaded before the text is checked, so the counter is right even in a scene that does not show
  // it.
  LoadData();
  if (!levelCountText) {
    rt::Log::Warning("LevelManager has no levelCountText to show the level counter", &object());
    return;
  }
  levelCountText->text = "Level " + std::to_string(LevelCount);
}

void LevelManager::LoadNextLevel() {
  rt::Scene& scene = ActiveScene();
  // Reported before the counter moves, so the event names the level just finished and not the next
  // one.
  rt::AnalyticsClient::NewProgressionEvent(rt::ProgressionStatus::Complete, "Level_" + std::to_string(LevelCount));
  rt::AnalyticsClient::NewDesignEvent("Level_Finished:" + scene.name());
  ++LevelCount;
  SaveData();
  // With 10 scenes the last index is 9: leaving 8 loads 9, and leaving 9 loads 2.
  int b = scene.buildIndex();
  int n = rt::Engine::Current().sceneCountInBuildSettings();
  // The first level scene is not part of the loop: after the last scene it goes on at 2.
  rt::Engine::Current().LoadScene(b >= n - 1 ? 2 : b + 1);
}

// The counter stays as it is, so the level is played again under the same number.
void LevelManager::RestartLevel() {
  rt::Scene& scene = ActiveScene();
  rt::AnalyticsClient::NewProgressionEvent(rt::ProgressionStatus::Fail, "Level_" + std::to_string(LevelCount));
  rt::AnalyticsClient::NewDesignEvent("Level_Failed:" + scene.name());
  rt::Engine::Current().LoadScene(scene.buildIndex());
}

// Records the progress without leaving the scene. On the last scene there is no following index,
// so SceneIndex keeps its value while the counter still goes up.
void LevelManager::SaveProgression() {
  ++LevelCount;
  int next = ActiveScene().buildIndex() + 1;
  if (next < rt::Engine::Current().sceneCountInBuildSettings()) KeyValueStore::SetInt("SceneIndex", next);
  SaveData();
}

void LevelManager::LoadSpecificScene(int sceneID) { rt::Engine::Current().LoadScene(sceneID); }

void LevelManager::SaveData() {
  KeyValueStore::SetInt("LevelCount", LevelCount);
  KeyValueStore::Save();
}

void LevelManager::LoadData() { LevelCount = KeyValueStore::GetInt("LevelCount", 1); }

RT_REGISTER_COMPONENT(LevelManager) {
  type.Field("LevelCount", &LevelManager::LevelCount)
      .Field("isLevelFailed", &LevelManager::isLevelFailed)
      .Field("levelCountText", &LevelManager::levelCountText)
      .Operation("LoadNextLevel", &LevelManager::LoadNextLevel)
      .Operation("RestartLevel", &LevelManager::RestartLevel)
      .Operation("SaveProgression", &LevelManager::SaveProgression)
      .Operation("SaveData", &LevelManager::SaveData);
}

}  // namespace game
