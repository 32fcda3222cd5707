#pragma once
// A small course for flight, release and landing tests: the managers, a vehicle with seats, bots with a ragdoll
// hip, and boxes or trigger volumes, all on the real physics; sound cues and level outcomes read back plainly.
#include <string>
#include <vector>

#include "bots/bot.h"
#include "bots/bots_manager.h"
#include "cameras/camera_system.h"
#include "cameras/shake_optic_cam.h"
#include "feedback/audio_manager.h"
#include "flow/level_manager.h"
#include "launch/fast_fx.h"
#include "launch/throwable_object.h"
#include "launch/vehicle.h"
#include "runtime/audio/audio_observer.h"
#include "runtime/audio/haptics.h"
#include "runtime/camera/virtual_camera.h"
#include "runtime/physics/box_collider.h"
#include "runtime/physics/rigid_body.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace testing_support {

// Remembers when the level was announced failed or cleared (scaled game time).
class OutcomeProbe : public rt::Component {
 public:
  std::vector<double> fails;
  std::vector<double> clears;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Failed();
  void Cleared();
};

struct BotRig {
  rt::SceneObject* root = nullptr;  // carries the Bot and the root body that goes on the release list
  Bot* bot = nullptr;
  rt::RigidBody* rootBody = nullptr;
  rt::SceneObject* hip = nullptr;  // child 1 of the root: the tracked ragdoll bone
  rt::RigidBody* hipBody = nullptr;
  rt::BoxCollider* hipCollider = nullptr;
};

struct BoxSpec {
  std::string name = "Box";
  rt::Vec3 position{0, 0, 0};
  rt::Vec3 size{1, 1, 1};
  std::string tag = "Untagged";
  bool trigger = false;
  float mass = 0;  // 0: static, no body
};

class CourseWorld {
 public:
  static constexpr int kCameras = 4;

  CourseWorld();
  ~CourseWorld();

  TestWorld world;
  rt::AudioCallRecorder audio;
  rt::HapticsRecorder haptics;

  AudioManager* audioManager = nullptr;
  BotsManager* bots = nullptr;
  CameraSystem* cameras = nullptr;
  ShakeOpticCam* shake = nullptr;
  FastFX* fastFx = nullptr;
  game::LevelManager* level = nullptr;
  OutcomeProbe* outcome = nullptr;

  Vehicle* vehicle = nullptr;
  ThrowableObject* throwable = nullptr;
  rt::RigidBody* vehicleBody = nullptr;

  // The vehicle body is kinematic, as in the slingshot, until Launch.
  Vehicle* AddVehicle(rt::Vec3 position, int seats = 3, float mass = 1);
  // Hands the body to the physics with `velocity` and marks the launch; falling support follows 2 s later.
  void Launch(rt::Vec3 velocity);
  // A seated bot (it does not board by itself); on the release list unless told otherwise.
  BotRig AddBot(rt::Vec3 position, bool onReleaseList = true);
  rt::SceneObject* AddBox(const BoxSpec& spec);

  // Every sound cue played since the world was made, in order.
  std::vector<int> Cues() const;
  int CueCount(int cue) const;
  std::vector<rt::Haptics::Kind> Pulses() const { return haptics.kinds(); }

  void RunFor(double seconds) { world.RunFor(seconds); }
  void Frame() { world.Frame(); }

 private:
  TempDir storeFolder_;
};

}  // namespace testing_support
