#include "app/level_report.h"

#include "flow/events_manager.h"
#include "flow/level_manager.h"
#include "runtime/core/log.h"
#include "runtime/loop/engine.h"
#include "runtime/loop/time.h"

namespace app {

void LevelReport::OnEnable() {
  game::EventsManager::OnLevelClear.Subscribe(this, &LevelReport::Cleared);
  game::EventsManager::OnLevelFail.Subscribe(this, &LevelReport::Failed);
  // Every bot that reaches the landing zone says so in the log.
  logSink_ = rt::Log::AddSink([this](const rt::LogEntry& e) {
    if (e.message.rfind("Land Trigger object is: ", 0) == 0) ++current_.botsLanded;
  });
}

void LevelReport::OnDisable() {
  game::EventsManager::OnLevelClear.Unsubscribe(this, &LevelReport::Cleared);
  game::EventsManager::OnLevelFail.Unsubscribe(this, &LevelReport::Failed);
  rt::Log::RemoveSink(logSink_);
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

void LevelReport::Update() {
  if (rt::Engine::Current().loadCount() == sceneLoad_) return;
  EndLevel();
  BeginLevel();
}

void LevelReport::Finish() { EndLevel(); }

double LevelReport::elapsed() const { return rt::Time::time() - startedAt_; }

}  // namespace app
