#pragma once
// Applies the runtime settings a level needs and loads the currency balances.
#include <cstdint>

#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace game {

class GameManager : public rt::Component {
 public:
  static inline rt::Ref<GameManager> instance;

  std::int32_t Coins = 0;
  std::int32_t Gems = 0;
  std::int32_t newlyEarnedCoins = 0;
  std::int32_t newlyEarnedgems = 0;
  bool reuseCollisionCallbacks = true;

  void Awake() override;
  void OnEnable() override;
};

}  // namespace game
