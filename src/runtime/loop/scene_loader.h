#pragma once
// Loads a scene of the build list by name when its operation is called (a menu button, say).
#include <string>

#include "runtime/scene/component.h"

namespace rt {

class SceneLoader : public Component {
 public:
  std::string sceneName;
  void Load();
};

}  // namespace rt
