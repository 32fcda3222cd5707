#pragma once
// A small office for the finale tests, on the course scene: chairs, workers, and bots whose ragdolls lie
// where they landed, as the release leaves them.
#include <vector>

#include "bots/bot.h"
#include "feedback/animation_activator.h"
#include "launch/course_scene.h"
#include "office/handle_office_time_situation.h"
#include "office/office_scene.h"
#include "runtime/animation/animator.h"
#include "runtime/physics/rigid_body.h"

namespace testing_support {

struct OfficeBot {
  testing_support::TestBot rig;
  rt::SceneObject* root = nullptr;   // carries the Bot, the finale's handler and the seated activator
  rt::SceneObject* model = nullptr;  // first child of the root
  rt::SceneObject* hips = nullptr;   // first child of the model: the ragdoll's root bone
  game::Bot* bot = nullptr;
  game::HandleOfficeTimeSituation* handler = nullptr;
  game::AnimationActivator* seated = nullptr;
  rt::RigidBody* rootBody = nullptr;
  rt::RigidBody* hipBody = nullptr;
  rt::Animator* animator = nullptr;
  bool rodeVehicle = true;
};

class OfficeWorld {
 public:
  static constexpr game::AnimationActivator::AnimationState kSeatedState = game::AnimationActivator::AnimationState::SittingIdle;

  OfficeWorld();

  testing_support::CourseScene course;
  testing_support::TestWorld& world;
  rt::SceneObject* officeObject = nullptr;  // starts switched off, as under a landing zone
  game::OfficeScene* office = nullptr;
  std::vector<rt::SceneObject*> chairs;
  std::vector<rt::Animator*> workers;

  // A bot whose ragdoll hips lie at `hips` and stay there; `rodeVehicle`: it became a ragdoll off the vehicle.
  // It joins the office's bots.
  OfficeBot AddBot(rt::Vec3 hips, bool rodeVehicle = true);
  // A bot seated in the vehicle, on the release list, with gravity acting on its ragdoll once released.
  OfficeBot AddRider(rt::Vec3 seatedAt);
  rt::SceneObject* AddChair(rt::Vec3 position, float yawDegrees = 0);
  rt::Animator* AddWorker();

  // Runs the creation steps of everything added, and turns the bots that rode the vehicle into ragdolls.
  void Ready();
  // Switches the office on; its first frame is the next frame.
  void OpenOffice();

  void RunFor(double seconds) { world.RunFor(seconds); }

 private:
  OfficeBot MakeBot(const std::string& name, rt::Vec3 rootAt, game::Bot::BotState state, bool onReleaseList);
  std::vector<OfficeBot> toRagdoll_;
  bool ready_ = false;
};

}  // namespace testing_support
