#include "app/level_report.h"

#include <cstdio>

#include "bots/bot.h"
#include "bots/collision_handler.h"
#include "flow/events_manager.h"
#include "flow/level_manager.h"
#include "runtime/loop/engine.h"
#include "runtime/loop/time.h"

namespace app {

std::string LevelResult::Line() const {
  char line[160];
  std::snprintf(line, sizeof line, "build %d  %-22s %-8s %6.1f s  bots landed %d", buildIndex, scene.c_str(), outcome(),
                seconds, botsLanded);
  return line;
}

void LevelReport::OnEnable() {
  game::EventsManager::OnLevelClear.Subscribe(this, &LevelReport::Cleared);
  game::EventsManager::OnLevelFail.Subscribe(this, &LevelReport::Failed);
}

void LevelReport::OnDisable() {
  game::EventsManager::OnLevelClear.Unsubscribe(this, &LevelReport::Cleared);
  game::EventsManager::OnLevelFail.Unsubscribe(this, &LevelReport::Failed);
}

void LevelReport::Cleared() { current_.cleared = true; }
void LevelReport::Failed() { current_.failed = true; }

void LevelReport::BeginLevel() {
  rt::Engine& engine = rt::Engine::Current();
  sceneLoad_ = engine.loadCount();
  current_ = LevelResult{};
  current_.buildIndex = engine.activeScene().buildIndex();
  current_.scene = engine.activeScene().name();
  current_.menu = engine.activeScene().FindObjectOfType<game::LevelManager>(true) == nullptr;
  startedAt_ = rt::Time::time();
}

void LevelReport::EndLevel() {
  if (sceneLoad_ < 0) return;
  current_.seconds = rt::Time::time() - startedAt_;
  // The boot scene only passes through; it is not a level.
  if (current_.buildIndex != 0 && current_.buildIndex >= 0) {
    results_.push_back(current_);
    if (onLevelEnded) onLevelEnded(current_);
  }
  sceneLoad_ = -1;
}

int LevelReport::CountBotsLanded() {
  // A released bot has landed once its ragdoll has touched the ground (water does not count).
  int landed = 0;
  rt::Scene& scene = rt::Engine::Current().activeScene();
  for (game::CollisionHandler* handler : scene.FindObjectsOfType<game::CollisionHandler>(true)) {
    const game::Bot* bot = handler->bot.get();
    if (handler->isGrounded && bot && bot->botState == game::Bot::BotState::ragdolling) ++landed;
  }
  return landed;
}

void LevelReport::Update() {
  if (rt::Engine::Current().loadCount() == sceneLoad_) {
    // Read every frame while the scene lives: when the next one has loaded, the bots are gone.
    current_.botsLanded = CountBotsLanded();
    return;
  }
  EndLevel();
  BeginLevel();
}

void LevelReport::Finish() { EndLevel(); }

double LevelReport::elapsed() const { return rt::Time::time() - startedAt_; }

}  // namespace app
