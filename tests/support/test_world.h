#pragma once
// A small world for tests: an engine with an empty scene, fixed frames of 1/60 s, scripted input, a log.
#include <memory>
#include <string>

#include "runtime/core/log.h"
#include "runtime/input/scripted_input.h"
#include "runtime/loop/engine.h"
#include "runtime/loop/time.h"
#include "runtime/physics/physics.h"

namespace testing_support {

class TestWorld {
 public:
  // A fresh engine brings fresh runtime state (time, input, physics, interface...): nothing to reset by hand.
  explicit TestWorld(rt::EngineConfig config = {}) : engine_(std::make_unique<rt::Engine>(config)) {
    rt::Log::SetStderrEnabled(false);
    rt::Physics::reuseCollisionCallbacks = false;  // a process setting the game's manager may have changed
    rt::Input::SetSource(&input_);
  }
  ~TestWorld() {
    engine_.reset();
    rt::Log::SetStderrEnabled(true);
  }

  rt::Engine& engine() { return *engine_; }
  rt::Scene& scene() { return engine_->activeScene(); }
  rt::ScriptedInput& input() { return input_; }
  rt::MemoryLog& log() { return log_; }

  rt::SceneObject* Object(const std::string& name, rt::SceneObject* parent = nullptr) {
    return scene().CreateObject(name, parent);
  }

  void Frame(float seconds = 1.f / 60.f) { engine_->RunFrame(seconds); }
  void Frames(int n, float seconds = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) Frame(seconds);
  }
  // Runs frames until `seconds` of unscaled time have passed.
  void RunFor(double seconds, float frame = 1.f / 60.f) {
    int n = static_cast<int>(seconds / frame + 0.5);
    Frames(n, frame);
  }
  // The unscaled time at which the next frame samples input.
  double nextFrameTime(float frame = 1.f / 60.f) const { return rt::Time::unscaledTime() + frame; }

 private:
  rt::MemoryLog log_;
  rt::ScriptedInput input_;
  std::unique_ptr<rt::Engine> engine_;
};

}  // namespace testing_support
