#pragma once
// The player's stats as kept in the "PlayerStats" save file.
#include <tuple>

#include "persistence/save_record.h"

namespace game {

class PlayerStats {
 public:
  PlayerStats();

  int health;

  void Save() const;
  // Takes the stored health into this record.
  void Load();

  static auto SaveMembers() { return std::tuple{SaveMember{"health", &PlayerStats::health}}; }
};

}  // namespace game
