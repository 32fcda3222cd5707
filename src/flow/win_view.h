#pragma once
// The win screen's relay: its next-level control raises the hub's next-level event.
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace game {

class WinView : public rt::Component {
 public:
  static inline rt::Ref<WinView> instance;

  void Awake() override;
  void LoadNextLevel();
};

}  // namespace game
