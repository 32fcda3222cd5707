#pragma once
// What a player would miss in a level: an overlay, a praise text or a flame that never shows, a bot seated upside
// down, a door that never opens, a slingshot that never arms.
#include <vector>

#include "game/scene_validator.h"
#include "runtime/scene/scene.h"

namespace game {

// Adds the faults of a scene that has been read but not started.
void CheckContent(const rt::Scene& scene, std::vector<Finding>& out);

}  // namespace game
