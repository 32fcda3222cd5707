#pragma once
// Cloning an object subtree with its components; references inside the subtree point at the copies.
#include "runtime/core/math.h"
#include "runtime/scene/scene_object.h"

namespace rt {

class Transform;

// The copy goes under `parent` (or the scene root) keeping the source's local pose, and is activated
// at once unless the scene is still being built.
SceneObject* Instantiate(const SceneObject& source, Transform* parent = nullptr);
SceneObject* Instantiate(const SceneObject& source, const Vec3& position, const Quat& rotation,
                         Transform* parent = nullptr);

}  // namespace rt
