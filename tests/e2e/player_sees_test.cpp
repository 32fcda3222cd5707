// Every level of the build list played by the autopilot, watched as a player would: the steering hint at the
// release, the praise text when a stack bot hops aboard, the flames when a pad boosts, the boarded stack bot
// sitting upright, the gate's door swinging open, and at the clear the bot on camera still on the landing pad,
// seen along a clear line.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "app/autopilot.h"
#include "app/game_session.h"
#include "bots/awesome_text.h"
#include "bots/bot.h"
#include "bots/stacky_bot.h"
#include "flow/win_view.h"
#include "feedback/door_mechanism.h"
#include "flow/tutorial_activator.h"
#include "game/scene_query.h"
#include "launch/booster_trigger.h"
#include "launch/vehicle.h"
#include "runtime/camera/camera_brain.h"
#include "runtime/core/log.h"
#include "runtime/input/input.h"
#include "runtime/physics/physics_query.h"
#include "runtime/render/mesh_renderer.h"
#include "runtime/ui/canvas.h"
#include "support/temp_folder.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr double kSeconds = 30;

std::string AssetsDir() { return std::string(SLINGSHOT_SOURCE_DIR) + "/assets"; }

// The build list's scenes after the boot scene, by index; the levels among them are those with a vehicle.
std::vector<int> SceneIndices() {
  std::ifstream in(AssetsDir() + "/build_list.json");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<int> out;
  const size_t count = nlohmann::json::parse(text.str())["scenes"].size();
  for (size_t i = 1; i < count; ++i) out.push_back(static_cast<int>(i));
  return out;
}

float DegreesBetween(const rt::Quat& a, const rt::Quat& b) {
  return glm::degrees(2.f * std::acos(std::min(1.f, std::abs(glm::dot(a, b)))));
}

// What showed during one level, gathered frame by frame.
struct Seen {
  std::string scene;
  bool isLevel = false, first = false;
  bool hasSwerveTutorial = false, swerveShown = false;
  int stackPlatforms = 0, stackBotsSeated = 0, stackBotsUpsideDown = 0;
  bool praiseShown = false;
  int pads = 0, padsTouched = 0;
  bool flamesShown = false;
  std::vector<std::string> doorsStillShut;
  // The first frame of the win screen: the bot the live camera follows, and what a player sees of it.
  bool cleared = false;
  std::string followed;
  bool followedOnPad = false;
  std::string where;  // the bot's x and z, and the sand's
  std::string sceneryInTheWay;
};

class Watcher {
 public:
  explicit Watcher(rt::Scene& scene, bool first) : scene_(scene) {
    seen.scene = scene.name();
    seen.first = first;
    seen.isLevel = !game::All<game::Vehicle>(scene).empty();
    seen.hasSwerveTutorial = static_cast<bool>(game::TutorialActivator::instance);
    seen.stackPlatforms = static_cast<int>(game::All<game::StackyBot>(scene).size());
    for (game::BoosterTrigger* pad : game::All<game::BoosterTrigger>(scene)) pads_.emplace_back(&pad->object());
    seen.pads = static_cast<int>(pads_.size());
    for (game::DoorMechanism* d : game::All<game::DoorMechanism>(scene))
      if (rt::SceneObject* door = d->Door.get()) doors_.push_back({door, rt::Euler(d->doorPosOpen)});
  }

  void Frame() {
    if (game::TutorialActivator* t = game::TutorialActivator::instance.get())
      if (rt::SceneObject* canvas = t->tutorialCanvas.get(); canvas && canvas->activeInHierarchy()) seen.swerveShown = true;
    for (game::AwesomeText* text : game::All<game::AwesomeText>(scene_))
      if (text->object().activeInHierarchy() && text->object().GetComponentInParent<rt::Canvas>()) seen.praiseShown = true;
    int touched = 0;
    for (auto& pad : pads_) touched += !pad || !pad->activeSelf();
    seen.padsTouched = std::max(seen.padsTouched, touched);
    if (game::Vehicle* v = game::Vehicle::instance.get(); v && v->boosters)
      for (const auto& flame : v->boosters->children()) seen.flamesShown = seen.flamesShown || flame->activeInHierarchy();
    for (game::StackyBot* b : game::All<game::StackyBot>(scene_)) {
      const game::Bot* bot = b->bot.get();
      if (!bot || bot->botState != game::Bot::BotState::sittingInVehicle || !seated_.insert(b).second) continue;
      ++seen.stackBotsSeated;
      // Seated means riding the vehicle: its up axis should be the vehicle's, give or take the sitting pose.
      const rt::Vec3 up = b->transform().up(), vehicleUp = game::Vehicle::instance->transform().up();
      if (glm::dot(up, vehicleUp) < 0.7f) ++seen.stackBotsUpsideDown;
    }
    WatchTheClear();
  }

  // The moment the win screen shows: the live camera's bot lies over the pad, with no scenery before the lens.
  void WatchTheClear() {
    const game::WinView* win = game::WinView::instance.get();
    if (seen.cleared || !win || !win->object().activeInHierarchy()) return;
    seen.cleared = true;
    const rt::CameraBrain* brain = scene_.FindObjectOfType<rt::CameraBrain>();
    const rt::VirtualCamera* live = brain ? brain->activeVirtualCamera() : nullptr;
    const rt::SceneObject* bot = live ? live->lookAt.get() : nullptr;
    if (!bot) return;
    seen.followed = bot->Path();
    const rt::Vec3 at = bot->transform.position();
    // The pad, and the run-out of sand past it that catches the sliding ragdolls.
    std::ostringstream where;
    where << "at x " << at.x << ", z " << at.z << "; the sand spans";
    for (const char* part : {"Landing Zone/Pad", "Landing Zone/Run-out"}) {
      const rt::SceneObject* sand = scene_.Find(part);
      const rt::MeshRenderer* mesh = sand ? sand->GetComponent<rt::MeshRenderer>() : nullptr;
      if (!mesh) continue;
      const rt::Vec3 centre = sand->transform.position() + mesh->offset, half = mesh->size / 2.f;
      seen.followedOnPad = seen.followedOnPad || (std::abs(at.x - centre.x) <= half.x && std::abs(at.z - centre.z) <= half.z);
      where << " x " << centre.x - half.x << " to " << centre.x + half.x << ", z " << centre.z - half.z << " to "
            << centre.z + half.z << ";";
    }
    seen.where = where.str();
    const rt::Vec3 toLens = brain->output().position - at;
    if (auto hit = rt::Raycast(at, toLens, glm::length(toLens), {rt::kStaticLayer, bot}); hit && hit->collider)
      seen.sceneryInTheWay = hit->collider->object().Path();
  }

  void End() {
    for (const Door& d : doors_)
      if (d.door && DegreesBetween(d.door->transform.rotation(), d.open) > 10) seen.doorsStillShut.push_back(d.door->Path());
  }

  Seen seen;

 private:
  struct Door {
    rt::Ref<rt::SceneObject> door;
    rt::Quat open;
  };
  rt::Scene& scene_;
  std::vector<rt::Ref<rt::SceneObject>> pads_;
  std::vector<Door> doors_;
  std::set<const game::StackyBot*> seated_;
};

Seen PlayLevel(int buildIndex) {
  testing_support::TempFolder data;
  app::Options options;
  options.headless = true;
  options.seed = 3;
  options.dataDir = data.path().string();
  options.assetsDir = AssetsDir();
  app::GameSession session;
  std::string error;
  EXPECT_TRUE(session.Boot(options, "", true, error)) << error;
  rt::Log::SetStderrEnabled(false);
  app::Autopilot autopilot;
  rt::Input::SetSource(&autopilot);
  EXPECT_TRUE(session.engine().LoadSceneNow(buildIndex)) << session.engine().lastLoadError;
  Watcher watcher(session.engine().activeScene(), buildIndex == 1);
  for (int f = 0; watcher.seen.isLevel && f < kSeconds / kFrame && !session.engine().loadPending(); ++f) {
    session.Frame(kFrame);
    watcher.Frame();
  }
  watcher.End();
  rt::Input::SetSource(nullptr);
  session.Shutdown();
  rt::Log::SetStderrEnabled(true);
  return watcher.seen;
}

class PlayerSees : public ::testing::TestWithParam<int> {};

TEST_P(PlayerSees, EveryEffectTheLevelPromises) {
  const Seen s = PlayLevel(GetParam());
  if (!s.isLevel) GTEST_SKIP() << s.scene << " is not a level";
  EXPECT_TRUE(s.hasSwerveTutorial || !s.first) << s.scene << ": the first level teaches steering";
  EXPECT_TRUE(s.swerveShown || !s.hasSwerveTutorial) << s.scene << ": the steering hint never showed";
  if (s.stackPlatforms > 0) {
    EXPECT_GT(s.stackBotsSeated, 0) << s.scene << ": no stack bot came aboard";
    EXPECT_TRUE(s.praiseShown) << s.scene << ": no praise text showed on a canvas";
    EXPECT_EQ(s.stackBotsUpsideDown, 0) << s.scene << ": a boarded stack bot sits upside down";
  }
  EXPECT_TRUE(s.flamesShown || s.padsTouched == 0) << s.scene << ": a pad boosted but no flame showed";
  EXPECT_TRUE(s.doorsStillShut.empty()) << s.scene << ": " << s.doorsStillShut.front() << " never opened";
  if (s.cleared) {
    EXPECT_TRUE(s.followedOnPad) << s.scene << ": at the clear the camera shows " << s.followed << " off the pad, "
                                 << s.where;
    EXPECT_EQ(s.sceneryInTheWay, "") << s.scene << ": at the clear the camera sees " << s.followed << " through scenery";
  }
}

INSTANTIATE_TEST_SUITE_P(BuildList, PlayerSees, ::testing::ValuesIn(SceneIndices()));

// The flames are only seen where the vehicle meets a pad: some level of the list must put one in its path.
TEST(PlayerSees, SomeLevelBoostsThroughAPadAndShowsItsFlames) {
  bool boosted = false;
  for (int index : SceneIndices()) {
    const Seen s = PlayLevel(index);
    if (s.pads == 0) continue;
    if (s.padsTouched > 0 && s.flamesShown) boosted = true;
    if (boosted) break;
  }
  EXPECT_TRUE(boosted);
}

}  // namespace
