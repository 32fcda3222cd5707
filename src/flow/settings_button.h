#pragma once
// The settings control: each press opens or closes the settings panel through its animator.
#include "runtime/animation/animator.h"
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace game {

class SettingsButton : public rt::Component {
 public:
  rt::Ref<rt::Animator> settingsButtonAnimator;

  void ToggleSettings();
  bool settingsOpen() const { return isSettingsOpen; }

 private:
  bool isSettingsOpen = false;
};

}  // namespace game
