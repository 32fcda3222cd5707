#include "office/office_world.h"

#include <string>

namespace game::office_testing {

namespace {
void GiveBotRig(rt::Animator& animator) { rt::AnimatorController::Preset("BotRig", animator.controller); }
}  // namespace

OfficeWorld::OfficeWorld() : world(course.world) {
  officeObject = world.Object("Office");
  officeObject->SetActive(false);
  office = officeObject->AddComponent<OfficeScene>();
}

OfficeBot OfficeWorld::AddBot(rt::Vec3 hips, bool rodeVehicle) {
  OfficeBot b;
  const int n = static_cast<int>(office->playerBots.size());
  b.root = world.Object("Bot" + std::to_string(n));
  b.root->transform.SetPosition(hips + rt::Vec3(-1, 3, -2));
  b.rootBody = b.root->AddComponent<rt::RigidBody>();
  b.rootBody->SetKinematic(true);
  b.model = world.Object("Model", b.root);
  b.animator = b.model->AddComponent<rt::Animator>();
  GiveBotRig(*b.animator);
  b.hips = world.Object("Hips", b.model);
  b.hips->transform.SetPosition(hips);
  b.hips->transform.SetRotation(rt::Euler(80, 30, 0));  // lying on its back
  b.hipBody = b.hips->AddComponent<rt::RigidBody>();
  b.hipBody->SetUseGravity(false);

  b.bot = b.root->AddComponent<Bot>();
  b.bot->animator = b.animator;
  b.bot->ragdollRigidbodies = {b.hipBody};
  // As the release leaves a ragdoll: physics drives the bones, the animator is off.
  b.bot->botState = rodeVehicle ? Bot::BotState::ragdolling : Bot::BotState::sittingInVehicle;
  b.bot->wasSittingOnVehicle = rodeVehicle;
  b.hipBody->SetKinematic(!rodeVehicle);
  b.animator->SetEnabled(!rodeVehicle);

  b.handler = b.root->AddComponent<HandleOfficeTimeSituation>();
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
  GiveBotRig(*animator);
  workers.push_back(animator);
  office->officeBotAnimators.emplace_back(animator);
  return animator;
}

}  // namespace game::office_testing
