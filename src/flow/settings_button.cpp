/*
 * Fires the animator trigger for the opposite state, then flips the flag; the trigger names are
 * those of the "SettingsPanel" preset.
 */
#include "flow/settings_button.h"

#include "runtime/assets/registry.h"
#include "runtime/core/log.h"

namespace game {

void SettingsButton::ToggleSettings() {
  if (settingsButtonAnimator)
    settingsButtonAnimator->SetTrigger(isSettingsOpen ? "SettingsClose" : "SettingsOpen");
  else
    rt::Log::Warning("SettingsButton has no settingsButtonAnimator", &object());
  // Flips even without an animator, so settingsOpen() goes on following the presses.
  isSettingsOpen = !isSettingsOpen;
}

RT_REGISTER_COMPONENT(SettingsButton) {
  type.Field("settingsButtonAnimator", &SettingsButton::settingsButtonAnimator)
      .Operation("ToggleSettings", &SettingsButton::ToggleSettings);
}

}  // namespace game
