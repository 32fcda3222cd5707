/*
 * Answers whether a key is new by trying to insert it, into the engine state's set for the run or
 * into the active scene's own record, so asking also marks the key as said.
 */
#include "runtime/loop/said_once.h"

#include <set>
#include <string>

#include "runtime/loop/engine.h"
#include "runtime/loop/engine_state.h"

namespace rt {

struct SaidOnceState {
  std::set<std::string, std::less<>> keys;
};

void MakePart(StatePart<SaidOnceState>& part) { part = NewPart<SaidOnceState>(); }

bool SaidOnce::ThisRun(std::string_view key) {
  EngineState* running = EngineState::Running();
  return !running || running->saidOnce->keys.emplace(key).second;
}

bool SaidOnce::ThisScene(std::string_view key) {
  if (!Engine::HasCurrent()) return true;
  return Engine::Current().activeScene().saidOnce_.emplace(key).second;
}

}  // namespace rt
