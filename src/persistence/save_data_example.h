#pragma once
// A test bed for save files: A lowers the health by 10 and saves it, B loads it back.
#include "persistence/player_stats.h"
#include "runtime/scene/component.h"

namespace game {

class SaveDataExample : public rt::Component {
 public:
  PlayerStats playerStats;

  void Start() override;
  void Update() override;

 private:
  void DecreaseHealth();
  void LoadHealth();
};

}  // namespace game
