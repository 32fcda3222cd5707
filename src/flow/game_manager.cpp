/*
 * Loads the stored coin and gem balances and applies physics and frame-rate settings that reach
 * beyond this component, again at each enabling.
 */
#include "flow/game_manager.h"

#include "runtime/physics/physics.h"

#include "runtime/assets/registry.h"
#include "runtime/loop/time.h"
#include "runtime/storage/key_value_store.h"

namespace game {

void GameManager::Awake() {
  instance = this;
  // The earned counts are registered fields, so scene data can set them; zeroing them here starts
  // every level with nothing earned.
  newlyEarnedCoins = 0;
  newlyEarnedgems = 0;
  Coins = rt::KeyValueStore::GetInt("MoneyCount", 0);
  Gems = rt::KeyValueStore::GetInt("GemCount", 0);
}

void GameManager::OnEnable() {
  rt::Physics::reuseCollisionCallbacks = reuseCollisionCallbacks;
  rt::Time::SetTargetFrameRate(60);
}

RT_REGISTER_COMPONENT(GameManager) {
  type.Field("Coins", &GameManager::Coins)
      .Field("Gems", &GameManager::Gems)
      .Field("newlyEarnedCoins", &GameManager::newlyEarnedCoins)
      .Field("newlyEarnedgems", &GameManager::newlyEarnedgems)
      .Field("reuseCollisionCallbacks", &GameManager::reuseCollisionCallbacks);
}

}  // namespace game
