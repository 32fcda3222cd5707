#pragma once
// A small level for the launch and bot tests: a vehicle with seats and a body, the slingshot with two ropes,
// the managers, and bots with a tiny rig of three bones.
#include <string>
#include <vector>

#include "bots/bot.h"
#include "bots/bots_manager.h"
#include "cameras/camera_system.h"
#include "feedback/audio_manager.h"
#include "launch/pull_object.h"
#include "launch/slingshot_manager.h"
#include "launch/throwable_object.h"
#include "launch/vehicle.h"
#include "runtime/audio/audio_observer.h"
#include "runtime/audio/audio_output.h"
#include "runtime/rope/rope_solver.h"
#include "support/temp_folder.h"
#include "support/test_world.h"

namespace testing_support {

struct LaunchSceneOptions {
  int seats = 3;
  rt::Vec3 vehiclePosition{0, 20, 0};
  rt::Vec3 fullPullPosition{0, 18, -4};
  bool withSlingshot = true;
};

struct TestBot {
  game::Bot* bot = nullptr;
  rt::RigidBody* root = nullptr;  // the body on the release list
  std::vector<rt::RigidBody*> bones;
  std::vector<rt::Collider*> colliders;
  rt::Animator* animator = nullptr;
  rt::SceneObject* object() const { return &bot->object(); }
};

// The settings store in a folder of its own for the test's length.
struct TestStore {
  TestStore();
  ~TestStore();
  testing_support::TempFolder folder;
};

class LaunchScene {
 public:
  // Starts building; add bots, then Activate() runs the creation steps as a scene load would.
  explicit LaunchScene(testing_support::TestWorld& world, LaunchSceneOptions options = {});

  TestBot AddBot(const std::string& name, rt::Vec3 position, game::Bot::BotState state = game::Bot::BotState::idle,
                 bool onReleaseList = true);
  void Activate();

  // How often a sound cue has played since the scene was built.
  int CueCount(int cue) const;
  rt::Transform* Seat(int i) const { return &seats[static_cast<size_t>(i)]->transform; }

  testing_support::TestWorld& world;
  TestStore store;
  rt::AudioOutput output{rt::AudioDeviceDesc{.mode = rt::AudioDeviceDesc::Mode::Null}};
  rt::AudioCallRecorder sounds;
  rt::SceneObject* vehicleObject = nullptr;
  game::Vehicle* vehicle = nullptr;
  game::ThrowableObject* throwable = nullptr;
  rt::RigidBody* body = nullptr;
  std::vector<rt::SceneObject*> seats;
  std::vector<rt::SceneObject*> hooks;
  game::BotsManager* botsManager = nullptr;
  game::AudioManager* audio = nullptr;
  game::CameraSystem* cameras = nullptr;
  rt::VirtualCamera* inAirCamera = nullptr;
  game::PullObject* pull = nullptr;
  rt::SceneObject* fullPull = nullptr;
  game::SlingshotManager* slingshot = nullptr;
  rt::RopeSolver* solver = nullptr;
  std::vector<rt::RopeCollider*> ropeEnds;
  rt::SceneObject* backRopeStart = nullptr;
  rt::SceneObject* backRopeEnd = nullptr;
};

// Pointer steps, each played in the next frame (which they run).
void Press(testing_support::TestWorld& world, rt::Vec2 at);
void MoveTo(testing_support::TestWorld& world, rt::Vec2 at);
void Release(testing_support::TestWorld& world, rt::Vec2 at);

}  // namespace testing_support
