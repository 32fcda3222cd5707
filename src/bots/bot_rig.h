#pragma once
// Where a bot's parts sit under its root (the object with the Bot): the model is the root's first child and the
// hips, the root bone of the ragdoll, are the model's first child. The scenes' rigs are built so.
#include "runtime/physics/rigid_body.h"
#include "runtime/scene/transform.h"

namespace game {

// The root's first child; null for a root without children.
rt::Transform* BotModel(const rt::Transform& root);
// The model's first child; null when the rig has no model or the model no children.
rt::Transform* BotHips(const rt::Transform& root);

// The body a released bot is tracked by: the one on the root's second child if it has one, or else, unless
// `secondChildOnly`, the one on the hips. Null when neither has a body.
rt::RigidBody* BotHipBody(const rt::Transform& root, bool secondChildOnly);

}  // namespace game
