#pragma once
// Where one frame's time went, phase by phase, measured by the engine with a few clock reads per frame.
#include <array>
#include <chrono>
#include <cstdint>

namespace rt {

enum class FramePhase : int {
  SceneChange,
  Input,
  Starts,
  FixedCallbacks,
  Physics,   // pose sync and the simulation step, without the contact callbacks
  Contacts,  // trigger-entry and collision callbacks handed out after each step
  Update,
  Scheduled,  // delayed calls and timed sequences
  Tweens,
  LateWork,
  Render,
  Cleanup,  // destruction at the end of the frame and end-of-frame work
  Count
};

constexpr int kFramePhaseCount = static_cast<int>(FramePhase::Count);
const char* FramePhaseName(FramePhase phase);

struct FrameTimes {
  std::array<int64_t, kFramePhaseCount> ns{};  // nanoseconds of wall time per phase
  int fixedSteps = 0;

  int64_t& operator[](FramePhase p) { return ns[static_cast<size_t>(p)]; }
  int64_t operator[](FramePhase p) const { return ns[static_cast<size_t>(p)]; }
  int64_t total() const {
    int64_t t = 0;
    for (int64_t v : ns) t += v;
    return t;
  }
};

// Nanoseconds on the monotonic clock, for phase timing.
inline int64_t PhaseClockNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace rt
