#pragma once
// The lose screen's relay: its restart control raises the hub's restart event.
#include "runtime/scene/component.h"

namespace game {

class LoseView : public rt::Component {
 public:
  void RestartLevel();
};

}  // namespace game
