/*
 * Feeds the game's own happenings into a trace and sums up how a run ended. Attach puts a Probe in
 * the persistent scene and sets observers for gravity, canvases, analytics and animators, all of
 * which write through g_trace. The probe passes game events on as they fire, but finds bot state
 * changes by comparing each frame with the one before. Detach clears g_trace and the observers and
 * leaves the probe in place, its events then dropped. Outcome writes nothing itself; it returns
 * its JSON to the caller.
 */
#include "app/trace_probe.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "bots/bot.h"
#include "bots/bot_rig.h"
#include "flow/events_manager.h"
#include "launch/destination_trigger.h"
#include "launch/obstacle.h"
#include "launch/pull_object.h"
#include "runtime/animation/animator.h"
#include "runtime/loop/time.h"
#include "runtime/assets/field_codec.h"
#include "runtime/physics/physics.h"
#include "runtime/services/analytics_client.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/ui_system.h"

namespace app {
namespace {

// Borrowed, not owned: the trace given to Attach has to live until Detach sets this back to null.
Trace* g_trace = nullptr;
int g_canvasObserver = -1;
int g_analyticsObserver = -1;

// Keeps four decimals, so 1.23456 becomes 1.2346.
double R(double v) { return std::round(v * 1e4) / 1e4; }
nlohmann::json Vec(const rt::Vec3& v) { return nlohmann::json::array({R(v.x), R(v.y), R(v.z)}); }

std::string BotStateName(game::Bot::BotState s) {
  return rt::FieldCodec<game::Bot::BotState>::Write(s).get<std::string>();
}

// Listens to the game's events from the kept-across-loads scene and watches the bots every frame.
class Probe : public rt::Component {
 public:
  // Each subscription here needs its match in OnDisable, with the same object and method, or the
  // event would keep calling a disabled probe.
  void OnEnable() override {
    game::EventsManager::OnLevelStart.Subscribe(this, &Probe::LevelStart);
    game::EventsManager::OnLevelClear.Subscribe(this, &Probe::LevelClear);
    game::EventsManager::OnLevelFail.Subscribe(this, &Probe::LevelFail);
    game::EventsManager::OnNextLevelLoad.Subscribe(this, &Probe::NextLevel);
    game::EventsManager::OnLevelRestart.Subscribe(this, &Probe::Restart);
    game::PullObject::OnReleasingSlingShot.Subscribe(this, &Probe::Released);
    game::Obstacle::OnCollidingObstacle.Subscribe(this, &Probe::Obstacle);
    game::DestinationTrigger::OnTriggeringDestinationTrigger.Subscribe(this, &Probe::Destination);
  }
  void OnDisable() override {
    game::EventsManager::OnLevelStart.Unsubscribe(this, &Probe::LevelStart);
    game::EventsManager::OnLevelClear.Unsubscribe(this, &Probe::LevelClear);
    game::EventsManager::OnLevelFail.Unsubscribe(this, &Probe::LevelFail);
    game::EventsManager::OnNextLevelLoad.Unsubscribe(this, &Probe::NextLevel);
    game::EventsManager::OnLevelRestart.Unsubscribe(this, &Probe::Restart);
    game::PullObject::OnReleasingSlingShot.Unsubscribe(this, &Probe::Released);
    game::Obstacle::OnCollidingObstacle.Unsubscribe(this, &Probe::Obstacle);
    game::DestinationTrigger::OnTriggeringDestinationTrigger.Unsubscribe(this, &Probe::Destination);
  }
  // States are sampled once per call, so a bot that goes from standing through sittingInVehicle to
  // ragdolling between two calls gives one line, for ragdolling.
  void LateUpdate() override {
    // Bots in the scene's own order, so the trace never depends on where they sit in memory.
    std::vector<std::pair<const game::Bot*, game::Bot::BotState>> now;
    for (game::Bot* b : rt::Engine::Current().activeScene().FindObjectsOfType<game::Bot>(true)) {
      now.emplace_back(b, b->botState);
      auto it = std::find_if(states_.begin(), states_.end(), [b](const auto& seen) { return seen.first == b; });
      // A bot missing from the last list is reported as well, which puts its starting state in the
      // trace.
      if (it == states_.end() || it->second != b->botState)
        Event("botState", {{"bot", b->object().Path()}, {"state", BotStateName(b->botState)}});
    }
    // Replaced only after the loop, which needs the old list to compare with. The pointers
    // followed below are therefore the ones found this frame, not those of bots that may have been
    // destroyed since.
    states_ = std::move(now);
    // Released bots' hips, twice a second: where the ragdolls went.
    if (rt::Time::frameCount() % 30 == 0)
      for (auto& [b, state] : states_)
        if (state == game::Bot::BotState::ragdolling)
          if (rt::Transform* hips = game::BotHips(b->transform()))
            Event("botPosition", {{"bot", b->object().Path()}, {"position", Vec(hips->position())}});
  }

 private:
  // Drops the event while no trace is attached, as after Detach, when the probe can still be
  // listening.
  static void Event(const char* kind, nlohmann::json f) {
    if (g_trace) g_trace->Write(kind, std::move(f));
  }
  void Hub(const char* name) { Event("event", {{"name", name}}); }
  void LevelStart() { Hub("OnLevelStart"); }
  void LevelClear() { Hub("OnLevelClear"); }
  void LevelFail() { Hub("OnLevelFail"); }
  void NextLevel() { Hub("OnNextLevelLoad"); }
  void Restart() { Hub("OnLevelRestart"); }
  void Released(float pull) { Event("event", {{"name", "OnReleasingSlingShot"}, {"pull", R(pull)}}); }
  void Obstacle() { Hub("OnCollidingObstacle"); }
  void Destination() { Hub("OnTriggeringDestinationTrigger"); }

  std::vector<std::pair<const game::Bot*, game::Bot::BotState>> states_;
};

}  // namespace

void TraceProbe::Attach(Trace& trace, rt::Engine& engine) {
  // Set before the observers go in, as each of them ignores what it hears while this is null.
  g_trace = &trace;
  engine.persistentScene().CreateObject("Trace Probe")->AddComponent<Probe>();
  rt::Physics::SetGravityObserver([](const rt::Vec3& from, const rt::Vec3& to) {
    if (g_trace) g_trace->Write("gravity", {{"from", Vec(from)}, {"to", Vec(to)}});
  });
  g_canvasObserver = rt::UI::AddCanvasObserver([](const rt::Canvas& canvas, bool shown) {
    if (g_trace) g_trace->Write("canvas", {{"canvas", canvas.object().Path()}, {"shown", shown}});
  });
  g_analyticsObserver = rt::AnalyticsClient::AddObserver([](const rt::AnalyticsEvent& e) {
    if (!g_trace) return;
    nlohmann::json f{{"name", e.name}};
    // Only progression events get a status; every other kind is written as design.
    if (e.kind == rt::AnalyticsEvent::Kind::Progression) {
      f["type"] = "progression";
      f["status"] = rt::ProgressionStatusName(e.status);
    } else {
      f["type"] = "design";
    }
    g_trace->Write("analytics", f);
  });
  rt::AnimatorObserver observer;
  observer.stateChanged = [](const rt::Animator& a, const std::string& from, const std::string& to) {
    if (g_trace) g_trace->Write("animator", {{"object", a.object().Path()}, {"from", from}, {"to", to}});
  };
  rt::Animator::SetObserver(observer);
}

void TraceProbe::Detach() {
  // Cleared first, so an event that still arrives during or after the removal is ignored.
  g_trace = nullptr;
  rt::Physics::SetGravityObserver(nullptr);
  rt::UI::RemoveCanvasObserver(g_canvasObserver);
  rt::AnalyticsClient::RemoveObserver(g_analyticsObserver);
  rt::Animator::SetObserver({});
}

nlohmann::json TraceProbe::Outcome(const LevelResult& level, rt::Engine& engine) {
  nlohmann::json bots = nlohmann::json::array();
  for (game::Bot* b : engine.activeScene().FindObjectsOfType<game::Bot>(true)) {
    rt::Transform* hips = game::BotHips(b->transform());
    // The hips are used when found, the same point the botPosition lines give; otherwise the bot's
    // own transform supplies the position.
    rt::Vec3 p = (hips ? *hips : b->transform()).position();
    bots.push_back({{"bot", b->object().Path()}, {"state", BotStateName(b->botState)}, {"position", Vec(p)}});
  }
  return {{"outcome", level.outcome()}, {"scene", level.scene}, {"botsLanded", level.botsLanded}, {"bots", bots}};
}

}  // namespace app
