#pragma once
// Game time: scaled frame time, the fixed step, the global time scale and the frame counter.
#include <cstdint>

namespace rt {

class Time {
 public:
  static float deltaTime() { return deltaTime_; }              // scaled seconds of this frame
  static float unscaledDeltaTime() { return unscaledDeltaTime_; }
  static float fixedDeltaTime() { return fixedDeltaTime_; }    // 0.02 s of scaled time
  static double time() { return time_; }                       // scaled seconds since start
  static double unscaledTime() { return unscaledTime_; }
  static int64_t frameCount() { return frameCount_; }
  static float timeScale() { return timeScale_; }
  // Global: it survives scene loads.
  static void SetTimeScale(float scale);
  static int targetFrameRate() { return targetFrameRate_; }
  static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  static float maximumDeltaTime() { return maximumDeltaTime_; }
  static void SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }
  static bool inFixedStep() { return inFixedStep_; }

  // Observers of time-scale changes (for traces); nullptr to remove.
  using ScaleObserver = void (*)(float oldScale, float newScale);
  static void SetScaleObserver(ScaleObserver observer) { scaleObserver_ = observer; }

 private:
  friend class Engine;
  static void Reset();

  static inline float deltaTime_ = 0;
  static inline float unscaledDeltaTime_ = 0;
  static inline float fixedDeltaTime_ = 0.02f;
  static inline double time_ = 0;
  static inline double unscaledTime_ = 0;
  static inline int64_t frameCount_ = 0;
  static inline float timeScale_ = 1;
  static inline int targetFrameRate_ = 60;
  static inline float maximumDeltaTime_ = 0.1f;
  static inline bool inFixedStep_ = false;
  static inline ScaleObserver scaleObserver_ = nullptr;
};

}  // namespace rt
