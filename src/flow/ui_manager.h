#pragma once
// Shows the win and lose screens when the level is cleared or failed.
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace game {

class UIManager : public rt::Component {
 public:
  rt::Ref<rt::SceneObject> levelStartCanvas;
  rt::Ref<rt::SceneObject> inGameCanvas;
  rt::Ref<rt::SceneObject> levelClearCanvas;
  rt::Ref<rt::SceneObject> levelFailCanvas;
  rt::Ref<rt::SceneObject> mainMenuCanvas;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void DisplayLevelClearCanvas();
  void DisplayLevelFailCanvas();
  void DisplayMainMenuCanvas();
  void HideLevelClearCanvas();
  void HideLevelFailCanvas();
  void HideMainMenuCanvas();
  void HideLevelStartCanvas();
  void Show(const rt::Ref<rt::SceneObject>& canvas, const char* field, bool shown);
};

}  // namespace game
