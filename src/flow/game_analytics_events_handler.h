#pragma once
// Reports the level's start, clear and fail to analytics, each as a progression event then a design event.
#include <cstdint>

#include "runtime/scene/component.h"

namespace game {

class GameAnalyticsEventsHandler : public rt::Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void TrackLevelStartEvents();
  void TrackLevelFinishedEvents();
  void TrackLevelFailEvents();

  std::int32_t currentLevel = 1;
};

}  // namespace game
