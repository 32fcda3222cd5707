/*
 * Plays a level without a window, with an input source as the player, and sorts its ending into
 * one of four outcomes. Each public method boots a GameSession of its own that ends with the call,
 * so results are copied out as plain values. Play steps fixed frames until a listening component
 * hears a clear or a fail, or until a time limit passes.
 */
#include "app/level_trial.h"

#include "app/course_route.h"
#include "app/game_session.h"
#include "bots/bots_manager.h"
#include "flow/events_manager.h"
#include "flow/level_manager.h"
#include "launch/obstacle.h"
#include "launch/throwable_object.h"
#include "runtime/core/log.h"
#include "runtime/loop/time.h"
#include "runtime/physics/physics.h"

namespace app {
namespace {

// Game time advances by this much per frame however long the frame takes to compute, so 90 game
// seconds are about 5400 frames.
constexpr float kFrame = 1.f / 60.f;
// A level whose bots are out and have announced nothing this long after is a miss: they lie outside the zone.
constexpr double kAfterRelease = 10;
// Game seconds; it also ends a trial whose bots are never released.
constexpr double kLevelLimit = 90;

// Hears the level's announcements and whether the vehicle has touched an obstacle.
class TrialWatch : public rt::Component {
 public:
  bool cleared = false, failed = false, hitObstacle = false;
  void OnEnable() override {
    game::EventsManager::OnLevelClear.Subscribe(this, &TrialWatch::Cleared);
    game::EventsManager::OnLevelFail.Subscribe(this, &TrialWatch::Failed);
    game::Obstacle::OnCollidingObstacle.Subscribe(this, &TrialWatch::Hit);
  }
  // The events are static and outlive this component, so a subscription left behind would call a
  // destroyed object in a later trial.
  void OnDisable() override {
    game::EventsManager::OnLevelClear.Unsubscribe(this, &TrialWatch::Cleared);
    game::EventsManager::OnLevelFail.Unsubscribe(this, &TrialWatch::Failed);
    game::Obstacle::OnCollidingObstacle.Unsubscribe(this, &TrialWatch::Hit);
  }

 private:
  // The first announcement wins: a clear after a fail leaves cleared false, so the two flags are
  // never both true.
  void Cleared() { cleared = !failed; }
  void Failed() { failed = !cleared; }
  void Hit() { hitObstacle = true; }
};

bool BootSession(const LevelTrial& trial, GameSession& session, std::string& error) {
  if (!session.Boot(trial.options, trial.executable, true, error)) return false;
  // Switched off only after the boot, so messages logged during it can still reach stderr.
  rt::Log::SetStderrEnabled(false);
  return true;
}

bool Boot(const LevelTrial& trial, GameSession& session, std::string& error) {
  if (!BootSession(trial, session, error)) return false;
  int index = trial.options.scene.empty() ? trial.buildIndex : session.AddSceneFile(trial.options.scene);
  // Index 0 is refused because the boot scene only passes through; with five scenes, 1 to 4 are
  // accepted.
  if (index <= 0 || index >= session.engine().sceneCountInBuildSettings()) {
    error = "the build list has no scene " + std::to_string(index);
    return false;
  }
  if (!session.engine().LoadSceneNow(index)) {
    error = session.engine().lastLoadError;
    return false;
  }
  return true;
}

}  // namespace

const char* TrialOutcomeName(TrialOutcome outcome) {
  switch (outcome) {
    case TrialOutcome::Cleared: return "cleared";
    case TrialOutcome::Water: return "water";
    case TrialOutcome::Obstacle: return "obstacle";
    case TrialOutcome::MissedZone: return "missed zone";
  }
  return "?";
}

int LevelTrial::SceneCount(std::string& error) const {
  GameSession session;
  return BootSession(*this, session, error) ? session.engine().sceneCountInBuildSettings() : -1;
}

// Loads the scene but runs no frame, so it reads the state before play. Steering keeps its earlier
// value when there is no throwable object.
bool LevelTrial::Look(Sight& sight, std::string& error) const {
  GameSession session;
  if (!Boot(*this, session, error)) return false;
  rt::Scene& scene = session.engine().activeScene();
  sight.name = scene.name();
  sight.buildIndex = scene.buildIndex();
  sight.isLevel = scene.FindObjectOfType<game::LevelManager>(true) != nullptr;
  sight.landingX = CourseRoute::Read(scene).landingX();
  if (auto* throwable = scene.FindObjectOfType<game::ThrowableObject>(true)) sight.steering = throwable->sensitivity;
  return true;
}

bool LevelTrial::Play(rt::InputSource& hand, TrialResult& result, std::string& error) const {
  GameSession session;
  if (!Boot(*this, session, error)) return false;
  rt::Input::SetSource(&hand);  // the session's engine owns the input: the hand goes with it
  // Placed in the persistent scene so that it survives a scene change during the trial.
  auto* watch = session.engine().persistentScene().CreateObject("Trial Watch")->AddComponent<TrialWatch>();
  // Negative means the bots are not out yet; the first frame that sees them released sets it once.
  double releasedAt = -1;
  while (!watch->cleared && !watch->failed) {
    session.Frame(kFrame);
    double now = rt::Time::time();
    game::BotsManager* bots = game::BotsManager::instance.get();
    if (releasedAt < 0 && bots && bots->haveBotsRleased) releasedAt = now;
    // A release at 12 s gives up after 22 s, but one at 85 s is still cut off after 90.
    if ((releasedAt >= 0 && now - releasedAt > kAfterRelease) || now > kLevelLimit) break;
  }
  // Time and flags are read before Shutdown destroys the watch along with the engine. An
  // announcement in the same frame as a limit still counts, as the flags are tested again here.
  result.seconds = rt::Time::time();
  // A fail comes from the water or from an obstacle; an obstacle fails the level however the bots land.
  result.outcome = watch->cleared  ? TrialOutcome::Cleared
                   : !watch->failed ? TrialOutcome::MissedZone
                   : watch->hitObstacle ? TrialOutcome::Obstacle
                                        : TrialOutcome::Water;
  session.Shutdown();
  return true;
}

}  // namespace app
