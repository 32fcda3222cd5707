#pragma once
// Holds frames to a target rate; a late frame starts the schedule afresh rather than racing to catch up.
#include <functional>

namespace rt {

class FramePacer {
 public:
  using Clock = std::function<double()>;        // seconds, monotonic
  using Sleep = std::function<void(double)>;    // seconds

  // targetFps <= 0 means no limit. Without a clock the steady clock and a real sleep are used.
  explicit FramePacer(double targetFps, Clock clock = {}, Sleep sleep = {});

  void SetTargetFps(double targetFps) { targetFps_ = targetFps; }
  double targetFps() const { return targetFps_; }

  // Call once per frame after presenting; returns the seconds since the previous call.
  double Wait();

 private:
  double targetFps_;
  Clock clock_;
  Sleep sleep_;
  double next_ = -1.0;
  double last_ = -1.0;
};

}  // namespace rt
