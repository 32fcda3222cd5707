#pragma once
// What the runtime keeps between calls, owned by the running engine. The parts are made in the order written
// in EngineState's constructor and torn down in the reverse order; docs/runtime-state.md shows the table.
// Each module keeps its part's type private to its source file and reaches it through EngineState::Current().
#include <cassert>
#include <memory>

namespace rt {

// Frees a part whose type only its own module knows.
struct PartDeleter {
  void (*free)(void*) = nullptr;
  void operator()(void* part) const { free(part); }
};
template <class T>
using StatePart = std::unique_ptr<T, PartDeleter>;

// For a module's MakePart: a fresh part of a type complete there.
template <class T>
StatePart<T> NewPart() {
  return StatePart<T>(new T, PartDeleter{[](void* p) { delete static_cast<T*>(p); }});
}

struct SaidOnceState;
struct TimeState;
struct InputState;
struct PhysicsState;
struct AudioCallState;
struct WavCacheState;
struct HapticsState;
struct AnalyticsState;
struct ReviewState;
struct TweenListState;
struct VirtualCameraState;
struct ImpulseSourceState;
struct CameraBrainState;
struct UIState;

// Each module makes its own part (defined in that module's source file).
void MakePart(StatePart<SaidOnceState>& part);
void MakePart(StatePart<TimeState>& part);
void MakePart(StatePart<InputState>& part);
void MakePart(StatePart<PhysicsState>& part);
void MakePart(StatePart<AudioCallState>& part);
void MakePart(StatePart<WavCacheState>& part);
void MakePart(StatePart<HapticsState>& part);
void MakePart(StatePart<AnalyticsState>& part);
void MakePart(StatePart<ReviewState>& part);
void MakePart(StatePart<TweenListState>& part);
void MakePart(StatePart<VirtualCameraState>& part);
void MakePart(StatePart<ImpulseSourceState>& part);
void MakePart(StatePart<CameraBrainState>& part);
void MakePart(StatePart<UIState>& part);

class EngineState {
 public:
  EngineState();
  ~EngineState();
  EngineState(const EngineState&) = delete;
  EngineState& operator=(const EngineState&) = delete;

  // The running engine's state; asserts when no engine runs. Every module reaches its part through it many times a
  // frame, so it is one read of a pointer the engine keeps.
  static EngineState& Current() {
    assert(current_ && "no engine is running");
    return *current_;
  }
  // The same, or null when no engine runs (for removals that have nothing to undo once the engine is gone).
  static EngineState* Running() { return current_; }

  // In the order they are made: a later part may use an earlier one while it is made and while it goes.
  StatePart<SaidOnceState> saidOnce;
  StatePart<TimeState> time;
  StatePart<InputState> input;
  StatePart<PhysicsState> physics;
  StatePart<AudioCallState> audioCalls;
  StatePart<WavCacheState> wavCache;
  StatePart<HapticsState> haptics;
  StatePart<AnalyticsState> analytics;
  StatePart<ReviewState> review;
  StatePart<TweenListState> tweens;
  StatePart<VirtualCameraState> virtualCameras;
  StatePart<ImpulseSourceState> impulseSources;
  StatePart<CameraBrainState> cameraBrains;
  StatePart<UIState> ui;

 private:
  // The running engine's state: set by the engine once it is made, and cleared as it goes, before its parts do.
  friend class Engine;
  static inline EngineState* current_ = nullptr;
};

}  // namespace rt
