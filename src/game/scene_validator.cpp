/*
 * Inspects a scene's components before it starts and gathers what it lacks as a list of findings.
 * ValidateScene takes one Checker through its checks in a fixed order, each appending to the same
 * list, and CheckContent then adds its own at the end. The manager check rests on the reaches that
 * components declare at program start, while the others compare counts, priorities and state names
 * directly. ValidateBuildList stands apart: it looks at the engine's build list, not at a scene.
 */
#include "game/scene_validator.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <typeindex>

#include "bots/bot.h"
#include "bots/bots_manager.h"
#include "bots/stacky_bot.h"
#include "cameras/camera_system.h"
#include "feedback/audio_manager.h"
#include "game/content_checks.h"
#include "game/manager_lookup.h"
#include "game/scene_query.h"
#include "launch/slingshot_manager.h"
#include "launch/vehicle.h"
#include "runtime/animation/animator.h"
#include "runtime/camera/virtual_camera.h"

namespace game {
namespace {

class Checker {
 public:
  explicit Checker(const rt::Scene& scene) : scene_(scene) {}

  // A null object gives an empty path, which Finding::Text leaves out of the line.
  void Add(const rt::SceneObject* o, std::string message) {
    findings.push_back({scene_.name(), o ? o->Path() : "", std::move(message)});
  }

  // A component that reaches a manager (as its source file declares) needs that manager in the same scene.
  void Managers() {
    struct Named {
      std::string caller, manager;
      // Points into the list DeclaredReaches returns, so that list must not grow while this check
      // runs.
      const ManagerReach* reach;
    };
    std::vector<Named> reaches;
    for (const ManagerReach& r : DeclaredReaches())
      reaches.push_back({RegisteredName(r.caller), RegisteredName(r.manager), &r});
    // Reaches are declared during static initialization, whose order across source files is not
    // fixed; sorting by caller, then manager, keeps the report's order steady.
    std::sort(reaches.begin(), reaches.end(),
              [](const Named& a, const Named& b) { return std::tie(a.caller, a.manager) < std::tie(b.caller, b.manager); });
    for (const Named& n : reaches) {
      // One manager settles the reach for all its callers. Without it each calling component gets
      // a finding, so a scene with no such caller stays silent.
      if (n.reach->managerIn(scene_)) continue;
      for (const rt::Component* c : n.reach->callersIn(scene_))
        Add(&c->object(), n.caller + " calls " + n.manager + ", which the scene lacks");
    }
  }

  void Slingshot() {
    for (SlingshotManager* s : All<SlingshotManager>(scene_)) {
      size_t ropes = s->tetherCollider.size();
      if (ropes < 2) Add(&s->object(), "the slingshot needs at least 2 rope colliders, it has " + std::to_string(ropes));
      // Every vehicle needs a hook per rope collider: with 2 colliders, 3 hooks pass and 1 is
      // reported.
      for (Vehicle* v : All<Vehicle>(scene_))
        if (v->vechicleRopeHooks.size() < ropes)
          Add(&v->object(), "the vehicle has " + std::to_string(v->vechicleRopeHooks.size()) + " rope hooks for " +
                                std::to_string(ropes) + " rope colliders");
    }
  }

  int BoardingBots() const {
    int n = 0;
    // A bot that is both idle and stacky counts once.
    for (Bot* b : All<Bot>(scene_))
      if (b->botState == Bot::BotState::idle || b->object().GetComponent<StackyBot>()) ++n;
    return n;
  }

  void Seats() {
    int boarding = BoardingBots();
    for (Vehicle* v : All<Vehicle>(scene_)) {
      // No seatsParent counts as no seats. With 6 seats, 2 of them filled, and 5 boarding bots, 4
      // < 5 gives a finding.
      int seats = v->seatsParent ? v->seatsParent->transform.childCount() : 0;
      if (seats - v->filledSeats < boarding)
        Add(&v->object(), std::to_string(boarding) + " bots can board but the vehicle has " +
                              std::to_string(seats - v->filledSeats) + " free seats");
    }
  }

  void Cameras() {
    int tracked = 0;
    // Several managers do not add up: the longest list counts, then the stacky bots are added.
    // Lists of 4 and 6 with 2 stacky bots give 8.
    for (BotsManager* m : All<BotsManager>(scene_)) tracked = std::max<int>(tracked, static_cast<int>(m->botsRigidbody.size()));
    tracked += static_cast<int>(All<StackyBot>(scene_).size());
    for (CameraSystem* c : All<CameraSystem>(scene_)) {
      int cams = static_cast<int>(c->opticVirtualCameras.size());
      if (cams < tracked)
        Add(&c->object(), std::to_string(tracked) + " bots can be tracked but there are " + std::to_string(cams) +
                              " per-bot cameras");
      if (cams > 0 && c->opticVirtualCameras[0] && c->boat_in_the_air_Cam) {
        int first = c->opticVirtualCameras[0]->priority, inAir = c->boat_in_the_air_Cam->priority + 3;
        // With the in-air camera at priority 10, inAir is 13: a first camera at 12 is reported,
        // since 12 + 1 <= 13, and one at 13 passes.
        if (first + 1 <= inAir)
          Add(&c->object(), "per-bot camera 0 starts at priority " + std::to_string(first) +
                                ", too low for the cycle to show over the in-air camera (" + std::to_string(inAir) + ")");
      }
    }
  }

  void Sounds() {
    for (AudioManager* a : All<AudioManager>(scene_)) {
      if (a->audioClips.size() < static_cast<size_t>(kAudioCueCount))
        Add(&a->object(), "the audio manager has " + std::to_string(a->audioClips.size()) + " clips, the cues need " +
                              std::to_string(kAudioCueCount));
      if (a->hitEffectSounds.size() < 2)
        Add(&a->object(), "the audio manager has " + std::to_string(a->hitEffectSounds.size()) + " hit sounds, it needs 2");
    }
  }

  void AnimatorStates() {
    static const char* kBotStates[] = {"Waving",        "Sitting Talking", "Sitting Laughing",
                                       "Cheering While Sitting and talking neighbor", "Sitting Clapping",
                                       "Cheering",      "Floating",        "Getting Up 2", "Swing Dancing"};
    for (Bot* b : All<Bot>(scene_)) {
      rt::Animator* a = b->animator.get();
      if (!a) {
        Add(&b->object(), "the bot has no animator");
        // Without an animator there is no controller to ask, so this bot's state checks are
        // skipped.
        continue;
      }
      for (const char* state : kBotStates)
        if (!a->controller.HasState(state)) Add(&a->object(), std::string("the bot's animator has no state \"") + state + "\"");
    }
  }

  std::vector<Finding> findings;

 private:
  const rt::Scene& scene_;
};

}  // namespace

std::vector<Finding> ValidateScene(const rt::Scene& scene) {
  Checker c(scene);
  c.Managers();
  c.Slingshot();
  c.Seats();
  c.Cameras();
  c.Sounds();
  c.AnimatorStates();
  CheckContent(scene, c.findings);
  return c.findings;
}

std::vector<Finding> ValidateBuildList(const rt::Engine& engine) {
  std::vector<Finding> out;
  int n = engine.sceneCountInBuildSettings();
  if (n < 3) out.push_back({"build list", "", "has " + std::to_string(n) + " scenes, the level loop needs at least 3"});
  // A negative index means the list holds no scene of that name.
  if (engine.BuildIndexOf("GameSceneExample") < 0)
    out.push_back({"build list", "", "has no scene named \"GameSceneExample\", which the customization loads"});
  return out;
}

}  // namespace game
