/*
 * Builds a course around the launch scene and reads back what happened on it. The constructor
 * places cameras, effects, the level manager and the vehicle's models; tests then add bots and
 * boxes, activate the scene and launch the vehicle. Results come from three records: the probe's
 * fail and clear times, the audio calls matched to the manager's clips, and the haptic pulses.
 */
#include "launch/course_scene.h"

#include <algorithm>

#include "flow/events_manager.h"
#include "runtime/camera/impulse_source.h"
#include "runtime/loop/time.h"
#include "runtime/physics/box_collider.h"
#include "runtime/physics/sphere_collider.h"
#include "runtime/physics/physics.h"

namespace testing_support {

void OutcomeProbe::OnEnable() {
  game::EventsManager::OnLevelFail.Subscribe(this, &OutcomeProbe::Failed);
  game::EventsManager::OnLevelClear.Subscribe(this, &OutcomeProbe::Cleared);
}
// The events belong to the class and outlast a scene, so a handler left behind would point at a
// probe that is gone.
void OutcomeProbe::OnDisable() {
  game::EventsManager::OnLevelFail.Unsubscribe(this, &OutcomeProbe::Failed);
  game::EventsManager::OnLevelClear.Unsubscribe(this, &OutcomeProbe::Cleared);
}
// Appends instead of overwriting, so a level failed twice leaves two times.
void OutcomeProbe::Failed() { fails.push_back(rt::Time::time()); }
void OutcomeProbe::Cleared() { clears.push_back(rt::Time::time()); }

CourseScene::CourseScene(LaunchSceneOptions options) : launch(world, options) {
  for (int i = 0; i < kBotCameras; ++i) {
    auto* cam = world.Object("BotCam" + std::to_string(i))->AddComponent<rt::VirtualCamera>();
    // Equal priorities, so none of these cameras outranks another at the start.
    cam->priority = 10;
    botCameras.push_back(cam);
    launch.cameras->opticVirtualCameras.emplace_back(cam);
  }

  rt::SceneObject* shakeObject = world.Object("ShakeCam");
  shakeObject->AddComponent<rt::VirtualCamera>();
  auto* impulse = shakeObject->AddComponent<rt::ImpulseSource>();
  shakeAnimator = shakeObject->AddComponent<rt::Animator>();
  shake = shakeObject->AddComponent<game::ShakeOpticCam>();
  shake->impulseSource = impulse;
  shake->animator = shakeAnimator;

  rt::SceneObject* fx = world.Object("FastFx");
  fastFx = fx->AddComponent<game::FastFX>();
  rt::SceneObject* particles = world.Object("SpeedLines", fx);
  // Hidden at the start, so that a test can tell when the effect shows it.
  particles->SetActive(false);
  fastFx->fastFxParticles = particles;

  level = world.Object("LevelManager")->AddComponent<game::LevelManager>();
  outcome = world.Object("Outcome")->AddComponent<OutcomeProbe>();

  unbroken = world.Object("Model", launch.vehicleObject);
  broken = world.Object("BrokenModel", launch.vehicleObject);
  broken->SetActive(false);
  boosters = world.Object("Boosters", launch.vehicleObject);
  for (int i = 0; i < 2; ++i) world.Object("Flame" + std::to_string(i), boosters);
  boosters->SetActive(false);
  launch.vehicle->unbrokenObject = unbroken;
  launch.vehicle->brokenObject = broken;
  launch.vehicle->boosters = boosters;
}

TestBot CourseScene::AddSeatedBot(const std::string& name, rt::Vec3 position) {
  TestBot bot = launch.AddBot(name, position, game::Bot::BotState::sittingInVehicle);
  // As a child of the vehicle, the bot is carried along when the vehicle moves.
  bot.object()->transform.SetParent(&launch.vehicleObject->transform, true);
  return bot;
}

rt::RigidBody* CourseScene::AddChildOneHip(const TestBot& bot) {
  // Nothing here sets the child index. It follows from the children the bot's root already has, so
  // the order of additions matters.
  rt::SceneObject* hip = world.Object("HipOne", bot.object());
  auto* body = hip->AddComponent<rt::RigidBody>();
  hip->AddComponent<rt::SphereCollider>();
  return body;
}

rt::SceneObject* CourseScene::AddBox(const BoxDesc& desc) {
  rt::SceneObject* o = world.Object(desc.name);
  o->transform.SetPosition(desc.position);
  o->SetTag(desc.tag);
  // Without a positive mass the box gets a collider only and stays where it was put.
  if (desc.mass > 0) o->AddComponent<rt::RigidBody>()->SetMass(desc.mass);
  auto* box = o->AddComponent<rt::BoxCollider>();
  box->SetSize(desc.size);
  box->SetTrigger(desc.trigger);
  return o;
}

void CourseScene::Launch(rt::Vec3 velocity) {
  // Comes before the velocity, because a kinematic body is not driven by one.
  launch.body->SetKinematic(false);
  launch.body->SetVelocity(velocity);
  launch.vehicle->EnableBoostButton();
  launch.vehicle->Invoke(&game::Vehicle::EnableBotsFallingSupport, 2.f);
}

std::vector<int> CourseScene::Cues() const {
  // Each cue plays its own clip of the manager's list, so the clip names tell the cues apart.
  const auto& clips = launch.audio->audioClips;
  std::vector<int> cues;
  for (const rt::AudioCall& call : launch.sounds.calls()) {
    // A stop names a clip too and would otherwise count as that cue playing again.
    if (call.kind == rt::AudioCallKind::Stop) continue;
    // Empty slots are skipped and a clip outside the list adds nothing. The first match ends the
    // search, so one call gives at most one cue: playing slot 3, stopping it and playing slot 11
    // yields 3, 11.
    for (size_t i = 0; i < clips.size(); ++i)
      if (clips[i] && clips[i]->Name() == call.clip) {
        cues.push_back(static_cast<int>(i));
        break;
      }
  }
  return cues;
}

int CourseScene::PulseCount(rt::Haptics::Kind kind) const {
  // Held in a local so that both iterators below come from the same vector.
  std::vector<rt::Haptics::Kind> pulses = haptics.kinds();
  return static_cast<int>(std::count(pulses.begin(), pulses.end(), kind));
}

}  // namespace testing_support
