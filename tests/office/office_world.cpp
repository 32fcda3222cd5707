/*
 * Builds bots, chairs and workers on top of the course scene and lists each with the OfficeScene
 * component, whose object stays inactive until OpenOffice. Everything is added first; Ready then
 * activates the course, once, and OpenOffice calls it before switching the office on. toRagdoll_
 * carries bots from AddBot to Ready, so a bot added after Ready has run is not turned into a
 * ragdoll.
 */
#include "office/office_world.h"

#include <string>

#include "runtime/physics/capsule_collider.h"
#include "runtime/physics/sphere_collider.h"

namespace testing_support {

using namespace game;


namespace {
// Bones small enough not to overlap their neighbours, so a ragdoll lies still where it is put.
void SlimBones(const testing_support::TestBot& rig) {
  for (rt::Collider* c : rig.colliders) {
    if (auto* capsule = dynamic_cast<rt::CapsuleCollider*>(c)) {
      capsule->SetRadius(0.08f);
      capsule->SetHeight(0.3f);
    } else if (auto* sphere = dynamic_cast<rt::SphereCollider*>(c)) {
      sphere->SetRadius(0.1f);
    }
  }
}
}  // namespace

OfficeWorld::OfficeWorld() : world(course.world) {
  officeObject = world.Object("Office");
  officeObject->SetActive(false);
  office = officeObject->AddComponent<OfficeScene>();
}

OfficeBot OfficeWorld::MakeBot(const std::string& name, rt::Vec3 rootAt, Bot::BotState state, bool onReleaseList) {
  OfficeBot b;
  b.rig = course.launch.AddBot(name, rootAt, state, onReleaseList);
  SlimBones(b.rig);
  b.bot = b.rig.bot;
  b.root = b.rig.object();
  b.rootBody = b.rig.root;
  b.animator = b.rig.animator;
  b.model = &b.root->transform.GetChild(0)->object();
  b.hips = &b.model->transform.GetChild(0)->object();
  b.hipBody = b.rig.bones.front();

  b.handler = b.root->AddComponent<HandleOfficeTimeSituation>();
  // The handler and the seated activator start disabled, so that a test can see the finale enable
  // them.
  b.handler->SetEnabled(false);
  b.handler->bot = b.bot;
  b.handler->SetBody(b.rootBody);
  b.seated = b.root->AddComponent<AnimationActivator>();
  b.seated->SetEnabled(false);
  b.seated->animator = b.animator;
  b.seated->animationState = kSeatedState;
  office->playerBots.emplace_back(b.bot);
  return b;
}

OfficeBot OfficeWorld::AddBot(rt::Vec3 hips, bool rodeVehicle) {
  const std::string name = "Bot" + std::to_string(office->playerBots.size());
  // The root stands well away from the hips, so a test can tell that gathering brings it over:
  // hips at {3, 8.8, 5} put the root at {2, 11.8, 3}. The hips are placed after MakeBot because
  // they hang below the root.
  OfficeBot b = MakeBot(name, hips + rt::Vec3(-1, 3, -2), Bot::BotState::sittingInVehicle, false);
  b.rodeVehicle = rodeVehicle;
  b.hips->transform.SetPosition(hips);
  b.hips->transform.SetRotation(rt::Euler(80, 30, 0));  // lying on its back
  // The list holds a copy, but its pointers lead to the same bot the caller gets.
  if (rodeVehicle) toRagdoll_.push_back(b);
  return b;
}

OfficeBot OfficeWorld::AddRider(rt::Vec3 seatedAt) {
  const std::string name = "Rider" + std::to_string(office->playerBots.size());
  OfficeBot b = MakeBot(name, seatedAt, Bot::BotState::sittingInVehicle, true);
  b.root->transform.SetParent(&course.launch.vehicleObject->transform, true);
  return b;
}

void OfficeWorld::Ready() {
  if (ready_) return;
  ready_ = true;
  course.Activate();
  // As the release leaves them: physics owns the bones; these lie still where they landed.
  for (OfficeBot& b : toRagdoll_) {
    b.bot->RagdollBot();
    // Gravity goes off only for these bots; riders are not in the list, so theirs do fall after
    // the release.
    for (rt::RigidBody* bone : b.rig.bones) bone->SetUseGravity(false);
  }
}

void OfficeWorld::OpenOffice() {
  Ready();
  officeObject->SetActive(true);
}

rt::SceneObject* OfficeWorld::AddChair(rt::Vec3 position, float yawDegrees) {
  rt::SceneObject* chair = world.Object("Chair" + std::to_string(chairs.size()));
  chair->transform.SetPosition(position);
  chair->transform.SetRotation(rt::Euler(0, yawDegrees, 0));
  chairs.push_back(chair);
  office->targetChairs.emplace_back(chair);
  return chair;
}

rt::Animator* OfficeWorld::AddWorker() {
  auto* animator = world.Object("Worker" + std::to_string(workers.size()))->AddComponent<rt::Animator>();
  rt::AnimatorController::Preset("BotRig", animator->controller);
  workers.push_back(animator);
  office->officeBotAnimators.emplace_back(animator);
  return animator;
}

}  // namespace testing_support
