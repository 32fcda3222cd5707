#pragma once
// Records which level scene is playing, keeps and shows the level counter, and turns the hub's
// next-level and restart events into scene loads.
#include <cstdint>

#include "runtime/core/ref.h"
#include "runtime/scene/component.h"
#include "runtime/ui/text.h"

namespace game {

class LevelManager : public rt::Component {
 public:
  static inline rt::Ref<LevelManager> instance;

  std::int32_t LevelCount = 1;
  bool isLevelFailed = false;
  rt::Ref<rt::Text> levelCountText;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  void LoadNextLevel();
  void RestartLevel();
  void SaveProgression();
  void LoadSpecificScene(int sceneID);
  void SaveData();

 private:
  void LoadData();
};

}  // namespace game
