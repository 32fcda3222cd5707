#include "flow/init.h"

#include <string>

#include "runtime/assets/registry.h"
#include "runtime/core/log.h"
#include "runtime/loop/engine.h"
#include "runtime/services/analytics_client.h"
#include "runtime/storage/key_value_store.h"

namespace game {

using rt::KeyValueStore;

void init::Awake() {
  if (!KeyValueStore::HasKey("Profile1")) KeyValueStore::DeleteAll();
  LoadData();
}

void init::LoadData() {
  rt::AnalyticsClient::Initialize();
  rt::Engine& engine = rt::Engine::Current();
  int sceneIndex = KeyValueStore::GetInt("SceneIndex", 1);
  // A stored index outside the level scenes (a shorter build list after an update, a hand-edited store)
  // starts again at the first level rather than loading nothing or the boot scene itself.
  if (sceneIndex < 1 || sceneIndex >= engine.sceneCountInBuildSettings()) {
    rt::Log::Warning("Stored SceneIndex " + std::to_string(sceneIndex) + " names no level scene of the build list (" +
                         std::to_string(engine.sceneCountInBuildSettings()) + " scenes); loading build index 1",
                     &object());
    sceneIndex = 1;
  }
  engine.LoadScene(sceneIndex);
  KeyValueStore::SetInt("Profile1", 1);
}

RT_REGISTER_COMPONENT(init) {}

}  // namespace game
