#include "runtime/render/frame_pacer.h"

#include <chrono>
#include <thread>

namespace rt {

FramePacer::FramePacer(double targetFps, Clock clock, Sleep sleep)
    : targetFps_(targetFps), clock_(std::move(clock)), sleep_(std::move(sleep)) {
  if (!clock_) {
    clock_ = [] {
      using namespace std::chrono;
      return duration<double>(steady_clock::now().time_since_epoch()).count();
    };
  }
  if (!sleep_) {
    sleep_ = [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); };
  }
}

double FramePacer::Wait() {
  double now = clock_();
  if (last_ < 0.0) last_ = now;
  if (targetFps_ > 0.0) {
    const double period = 1.0 / targetFps_;
    if (next_ < 0.0) next_ = last_ + period;
    if (now < next_) {
      sleep_(next_ - now);
      now = clock_();
    }
    // Late by more than a frame: begin a fresh schedule so no burst of short frames follows.
    next_ = (now - next_ > period) ? now + period : next_ + period;
  }
  const double delta = now - last_;
  last_ = now;
  return delta;
}

}  // namespace rt
