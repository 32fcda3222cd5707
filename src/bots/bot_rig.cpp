/*
 * Finds a bot's model, hips and tracking body purely by child position, so reordering children
 * changes the results.
 */
#include "bots/bot_rig.h"

#include "runtime/scene/scene_object.h"

namespace game {
namespace {
// Accepts null and returns null, which lets BotHips chain two steps without checking the model in
// between.
rt::Transform* FirstChild(const rt::Transform* t) { return t && t->childCount() > 0 ? t->GetChild(0) : nullptr; }
rt::RigidBody* BodyOn(const rt::Transform* t) { return t ? t->object().GetComponent<rt::RigidBody>() : nullptr; }
}  // namespace

rt::Transform* BotModel(const rt::Transform& root) { return FirstChild(&root); }
rt::Transform* BotHips(const rt::Transform& root) { return FirstChild(BotModel(root)); }

rt::RigidBody* BotHipBody(const rt::Transform& root, bool secondChildOnly) {
  // A second child without a body falls through to the hips.
  if (rt::RigidBody* hip = BodyOn(root.childCount() > 1 ? root.GetChild(1) : nullptr)) return hip;
  return secondChildOnly ? nullptr : BodyOn(BotHips(root));
}

}  // namespace game
