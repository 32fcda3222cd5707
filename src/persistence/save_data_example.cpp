#include "persistence/save_data_example.h"

#include <climits>
#include <string>

#include "runtime/assets/registry.h"
#include "runtime/core/log.h"
#include "runtime/input/input.h"

namespace game {

void SaveDataExample::Start() { LoadHealth(); }

void SaveDataExample::Update() {
  // Both keys in one frame: the save comes first, so B reads back what A just wrote.
  if (rt::Input::GetKeyDown(rt::KeyCode::A)) DecreaseHealth();
  if (rt::Input::GetKeyDown(rt::KeyCode::B)) LoadHealth();
}

void SaveDataExample::DecreaseHealth() {
  // A stored health near the lowest integer stops there rather than wrapping round.
  playerStats.health = playerStats.health < INT_MIN + 10 ? INT_MIN : playerStats.health - 10;
  rt::Log::Info("Health saved is: " + std::to_string(playerStats.health));
  playerStats.Save();
}

void SaveDataExample::LoadHealth() {
  playerStats.Load();
  rt::Log::Info("Health loaded is: " + std::to_string(playerStats.health));
}

RT_REGISTER_COMPONENT(SaveDataExample) { type.Field("playerStats", &SaveDataExample::playerStats); }

}  // namespace game
