#pragma once
// A solid obstacle on the course: a touch by the vehicle breaks it and, 4 s after the first touch, fails the level.
#include "runtime/events/event.h"
#include "runtime/scene/component.h"

namespace game {

class Obstacle : public rt::Component {
 public:
  // Raised at every contact of the vehicle with any obstacle.
  static inline rt::Event<> OnCollidingObstacle;

  void OnCollisionEnter(const rt::Collision& collision) override;

 private:
  void AnnounceLevelFailed();

  bool hasInvokedLevelFailed = false;
};

}  // namespace game
