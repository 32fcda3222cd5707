#pragma once
// Relays for in-level controls: they call the next-level and restart subscribers directly.
#include "runtime/scene/component.h"

namespace game {

class InGameManager : public rt::Component {
 public:
  void LoadNextLevel();
  void RestartLevel();
};

}  // namespace game
