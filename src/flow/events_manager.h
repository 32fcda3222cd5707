#pragma once
// The game event hub: level-wide happenings between components that know nothing of each other.
// Subscribers join when enabled and leave when disabled; a raise calls the list as it stood when it began.
#include <cstdint>

#include "runtime/events/event.h"

namespace game {

class EventsManager {
 public:
  EventsManager() = delete;

  static inline rt::Event<> OnLevelStart;
  static inline rt::Event<> OnLevelClear;
  static inline rt::Event<> OnLevelFail;
  static inline rt::Event<> OnNextLevelLoad;
  static inline rt::Event<> OnLevelRestart;
  static inline rt::Event<std::int32_t> OnCoinsEarned;

  static void LevelStarted();
  static void LevelCleared();
  static void LevelFailed();
  static void LoadNextLevel();
  static void RestartLevel();
  static void CoinsEarned(std::int32_t earnedCoins);
};

}  // namespace game
