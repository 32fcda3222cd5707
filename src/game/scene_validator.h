#pragma once
// The designer's checks: what each scene must provide for the components in it to work.
#include <string>
#include <vector>

#include "runtime/loop/engine.h"
#include "runtime/scene/scene.h"

namespace game {

struct Finding {
  std::string scene;
  std::string object;  // path of the object the finding is about; empty for the scene as a whole
  std::string message;
  std::string Text() const { return scene + ": " + (object.empty() ? "" : object + ": ") + message; }
};

// Checks a scene that has been read but not started (its components' creation steps have not run).
std::vector<Finding> ValidateScene(const rt::Scene& scene);
// Checks the build list: at least 3 scenes, "GameSceneExample" among them.
std::vector<Finding> ValidateBuildList(const rt::Engine& engine);

}  // namespace game
