#pragma once
// A small office for the finale tests: the course's managers, chairs, workers, and bots whose ragdoll hips
// lie where they landed, as the release leaves them.
#include <vector>

#include "bots/bot.h"
#include "feedback/animation_activator.h"
#include "office/handle_office_time_situation.h"
#include "office/office_scene.h"
#include "runtime/animation/animator.h"
#include "runtime/physics/rigid_body.h"
#include "support/course_world.h"

namespace game::office_testing {

struct OfficeBot {
  rt::SceneObject* root = nullptr;   // carries the Bot, the finale's handler and the seated activator
  rt::SceneObject* model = nullptr;  // first child of the root
  rt::SceneObject* hips = nullptr;   // first child of the model: the ragdoll's root bone
  Bot* bot = nullptr;
  HandleOfficeTimeSituation* handler = nullptr;
  AnimationActivator* seated = nullptr;
  rt::RigidBody* rootBody = nullptr;
  rt::RigidBody* hipBody = nullptr;
  rt::Animator* animator = nullptr;
};

class OfficeWorld {
 public:
  static constexpr AnimationActivator::AnimationState kSeatedState = AnimationActivator::AnimationState::SittingIdle;

  OfficeWorld();

  testing_support::CourseWorld course;
  testing_support::TestWorld& world;
  rt::SceneObject* officeObject = nullptr;  // starts switched off, as under a landing zone
  OfficeScene* office = nullptr;
  std::vector<rt::SceneObject*> chairs;
  std::vector<rt::Animator*> workers;

  // A bot whose root stayed where it sat and whose ragdoll hips lie at `hips`; `rodeVehicle` is whether it
  // became a ragdoll off the vehicle. It joins the office's bots.
  OfficeBot AddBot(rt::Vec3 hips, bool rodeVehicle = true);
  rt::SceneObject* AddChair(rt::Vec3 position, float yawDegrees = 0);
  rt::Animator* AddWorker();
  // Switches the office on; its first frame is the next frame.
  void OpenOffice() { officeObject->SetActive(true); }

  void RunFor(double seconds) { world.RunFor(seconds); }
};

}  // namespace game::office_testing
