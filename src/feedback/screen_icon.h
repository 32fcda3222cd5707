#pragma once
// Icons on a screen-space canvas move by pixel position: x and y in pixels (y up), the depth in z.
// An icon's transform holds that position, and its rectangle, if it has one, is moved so it shows there.
#include "runtime/core/math.h"
#include "runtime/scene/scene_object.h"

namespace game {

// Where `target` shows: the centre of its laid-out rectangle (depth from its transform), else its position.
rt::Vec3 IconScreenPosition(const rt::SceneObject& target);
void PlaceIcon(rt::SceneObject& icon, rt::Vec3 pixels);

}  // namespace game
