#pragma once
// Game time: scaled frame time, the fixed step, the global time scale and the frame counter.
// The values belong to the running engine; a new engine starts its clock at zero with a scale of 1.
#include <cstdint>

namespace rt {

class Time {
 public:
  static float deltaTime();           // scaled seconds of this frame
  static float unscaledDeltaTime();
  static float fixedDeltaTime();      // 0.02 s of scaled time
  static double time();               // scaled seconds since start
  static double unscaledTime();
  static int64_t frameCount();
  static float timeScale();
  // Global: it survives scene loads.
  static void SetTimeScale(float scale);
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
  static bool inFixedStep();

  // Observers of time-scale changes (for traces); nullptr to remove.
  using ScaleObserver = void (*)(float oldScale, float newScale);
  static void SetScaleObserver(ScaleObserver observer);

 private:
  friend class Engine;
  // The frame's clock, advanced by the engine.
  static void Advance(float unscaledSeconds);
  static void SetInFixedStep(bool inStep);
};

}  // namespace rt
