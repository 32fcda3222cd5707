#pragma once
// Watches each level played: whether it was cleared or failed, how long it took and how many bots landed.
#include <functional>
#include <string>
#include <vector>

#include "runtime/scene/component.h"

namespace app {

struct LevelResult {
  int buildIndex = -1;
  std::string scene;
  bool cleared = false;
  bool failed = false;
  double seconds = 0;  // game seconds from the scene's load to its end
  int botsLanded = 0;  // released bots whose ragdoll came down on the ground
  bool menu = false;  // a scene without a level in it (the customization)
  const char* outcome() const {
    if (menu) return "menu";
    return cleared && failed ? "both" : cleared ? "cleared" : failed ? "failed" : "neither";
  }
  // "build 2  Level01   cleared   12.3 s  bots landed 2": the line a headless run prints per level.
  std::string Line() const;
};

// Lives in the kept-across-loads scene, so it outlives the levels it watches.
class LevelReport : public rt::Component {
 public:
  std::function<void(const LevelResult&)> onLevelEnded;  // called when a level scene is left or the run ends

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Closes the level being played (end of run).
  void Finish();
  const std::vector<LevelResult>& results() const { return results_; }
  const LevelResult& current() const { return current_; }
  double elapsed() const;  // game seconds into the level being played

 private:
  void Cleared();
  void Failed();
  void BeginLevel();
  void EndLevel();
  static int CountBotsLanded();

  LevelResult current_;
  double startedAt_ = 0;
  int sceneLoad_ = -1;
  std::vector<LevelResult> results_;
};

}  // namespace app
