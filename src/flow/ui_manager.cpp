/*
 * Brings up the win or lose screen when the hub reports the level's end, listening only while
 * enabled. Every display and hide function goes through Show, which takes the canvas together with
 * its field name.
 */
#include "flow/ui_manager.h"

#include <string>

#include "flow/events_manager.h"
#include "runtime/assets/registry.h"
#include "runtime/core/log.h"

namespace game {

void UIManager::OnEnable() {
  EventsManager::OnLevelClear.Subscribe(this, &UIManager::DisplayLevelClearCanvas);
  EventsManager::OnLevelFail.Subscribe(this, &UIManager::DisplayLevelFailCanvas);
}

void UIManager::OnDisable() {
  EventsManager::OnLevelClear.Unsubscribe(this, &UIManager::DisplayLevelClearCanvas);
  EventsManager::OnLevelFail.Unsubscribe(this, &UIManager::DisplayLevelFailCanvas);
}

// The field name serves only the warning: an unset lose screen gives "UIManager has no
// levelFailCanvas to show", and the call then ends without touching anything.
void UIManager::Show(const rt::Ref<rt::SceneObject>& canvas, const char* field, bool shown) {
  if (!canvas) {
    rt::Log::Warning(std::string("UIManager has no ") + field + " to " + (shown ? "show" : "hide"), &object());
    return;
  }
  canvas->SetActive(shown);
}

// Neither screen hides anything else: a clear after a fail shows both.
void UIManager::DisplayLevelClearCanvas() { Show(levelClearCanvas, "levelClearCanvas", true); }
void UIManager::DisplayLevelFailCanvas() { Show(levelFailCanvas, "levelFailCanvas", true); }
void UIManager::DisplayMainMenuCanvas() { Show(mainMenuCanvas, "mainMenuCanvas", true); }
void UIManager::HideLevelClearCanvas() { Show(levelClearCanvas, "levelClearCanvas", false); }
void UIManager::HideLevelFailCanvas() { Show(levelFailCanvas, "levelFailCanvas", false); }
void UIManager::HideMainMenuCanvas() { Show(mainMenuCanvas, "mainMenuCanvas", false); }
void UIManager::HideLevelStartCanvas() { Show(levelStartCanvas, "levelStartCanvas", false); }

// The names match those passed to Show, so a warning points straight at the field to set in the
// scene data. Rename a field in both places.
RT_REGISTER_COMPONENT(UIManager) {
  type.Field("levelStartCanvas", &UIManager::levelStartCanvas)
      .Field("inGameCanvas", &UIManager::inGameCanvas)
      .Field("levelClearCanvas", &UIManager::levelClearCanvas)
      .Field("levelFailCanvas", &UIManager::levelFailCanvas)
      .Field("mainMenuCanvas", &UIManager::mainMenuCanvas);
}

}  // namespace game
