#pragma once
// What the game adds to the replay trace: hub and static events, gravity, canvases, analytics, animator
// states and bot state changes; and the closing summary of a run.
#include <nlohmann/json.hpp>

#include "app/level_report.h"
#include "app/trace.h"
#include "runtime/loop/engine.h"

namespace app {

class TraceProbe {
 public:
  // Installs the game's observers for as long as the engine runs (a probe object in the kept scene).
  static void Attach(Trace& trace, rt::Engine& engine);
  static void Detach();
  // The last line: cleared, failed, both or neither, and every bot's final state and position.
  static nlohmann::json Outcome(const LevelResult& level, rt::Engine& engine);
};

}  // namespace app
