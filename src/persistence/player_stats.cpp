/*
 * Health starts at 100, and Load goes back to that value when there is no usable file.
 */
#include "persistence/player_stats.h"

#include "persistence/saving_system.h"
#include "runtime/core/log.h"

namespace game {

PlayerStats::PlayerStats() {
  rt::Log::Info("player stats intialized");
  health = 100;
}

void PlayerStats::Save() const { SavingSystem<PlayerStats>::SaveJsonData(*this); }

void PlayerStats::Load() { health = SavingSystem<PlayerStats>::LoadJsonData().health; }

}  // namespace game
