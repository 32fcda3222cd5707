#pragma once
// The launch scene grown into a course: the camera rig's bot cameras, the shake, the speed effect, the level
// manager, the vehicle's models and boosters, and helpers for boxes and trigger volumes on the real physics.
// Sound cues, pulses and level outcomes are read back plainly.
#include <string>
#include <vector>

#include "cameras/shake_optic_cam.h"
#include "flow/level_manager.h"
#include "launch/fast_fx.h"
#include "launch/launch_scene.h"
#include "runtime/audio/haptics.h"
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

struct BoxDesc {
  std::string name = "Box";
  rt::Vec3 position{0, 0, 0};
  rt::Vec3 size{1, 1, 1};
  std::string tag = "Untagged";
  bool trigger = false;
  float mass = 0;  // 0: static, no body of its own
};

class CourseScene {
 public:
  static constexpr int kBotCameras = 4;

  // Starts building, like the launch scene; Activate() runs the creation steps.
  explicit CourseScene(LaunchSceneOptions options = {.withSlingshot = false});

  // Adds more objects after activation: they wake together at the next Activate().
  void Build() { world.scene().BeginBuilding(); }
  void Activate() { launch.Activate(); }

  // A bot seated in the vehicle (it does not board by itself), on the release list.
  TestBot AddSeatedBot(const std::string& name, rt::Vec3 position);
  // Gives the bot a hip body as the root's child 1, the place the plain drop looks at.
  rt::RigidBody* AddChildOneHip(const TestBot& bot);
  rt::SceneObject* AddBox(const BoxDesc& desc);

  // Hands the vehicle body to the physics at `velocity` and marks the launch, as the slingshot's release does.
  void Launch(rt::Vec3 velocity);

  // Sound cues by number since the scene was made, in the order they played.
  std::vector<int> Cues() const;
  int CueCount(int cue) const { return launch.CueCount(cue); }
  std::vector<rt::Haptics::Kind> Pulses() const { return haptics.kinds(); }
  int PulseCount(rt::Haptics::Kind kind) const;

  void RunFor(double seconds) { world.RunFor(seconds); }
  void Frame() { world.Frame(); }
  // Frames until `done` holds or `seconds` pass; true when it held.
  template <class F>
  bool RunUntil(F done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      if (done()) return true;
      world.Frame();
    }
    return done();
  }

  testing_support::TestWorld world;
  rt::HapticsRecorder haptics;
  LaunchScene launch;

  std::vector<rt::VirtualCamera*> botCameras;
  game::ShakeOpticCam* shake = nullptr;
  rt::Animator* shakeAnimator = nullptr;
  game::FastFX* fastFx = nullptr;
  game::LevelManager* level = nullptr;
  OutcomeProbe* outcome = nullptr;
  rt::SceneObject* broken = nullptr;
  rt::SceneObject* unbroken = nullptr;
  rt::SceneObject* boosters = nullptr;
};

}  // namespace testing_support
