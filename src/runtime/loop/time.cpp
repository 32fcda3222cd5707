/*
 * Holds the running engine's clock as one TimeState, which every static accessor reaches through
 * EngineState::Current(). Each Advance call counts one frame and adds to both the scaled and the
 * unscaled time. A scale set by SetTimeScale takes effect at the next Advance; the deltaTime
 * already computed stays as it was.
 */
#include "runtime/loop/time.h"

#include "runtime/loop/engine_state.h"

namespace rt {

struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  double time = 0;
  double unscaledTime = 0;
  int64_t frameCount = 0;
  float timeScale = 1;
  int targetFrameRate = 60;
  float maximumDeltaTime = 0.1f;
  bool inFixedStep = false;
  Time::ScaleObserver scaleObserver = nullptr;
};

void MakePart(StatePart<TimeState>& part) { part = NewPart<TimeState>(); }

namespace {
TimeState& S() { return *EngineState::Current().time; }
}  // namespace

float Time::deltaTime() { return S().deltaTime; }
float Time::unscaledDeltaTime() { return S().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return S().fixedDeltaTime; }
double Time::time() { return S().time; }
double Time::unscaledTime() { return S().unscaledTime; }
int64_t Time::frameCount() { return S().frameCount; }
float Time::timeScale() { return S().timeScale; }
int Time::targetFrameRate() { return S().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
float Time::maximumDeltaTime() { return S().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { S().maximumDeltaTime = seconds; }
bool Time::inFixedStep() { return S().inFixedStep; }
void Time::SetScaleObserver(ScaleObserver observer) {
  // Only a removal may come without a running engine; it returns before S() is touched. Setting an
  // observer still goes to S().
  if (!observer && !EngineState::Running()) return;  // the observer went with the engine
  S().scaleObserver = observer;
}

void Time::SetTimeScale(float scale) {
  TimeState& s = S();
  float old = s.timeScale;
  // A negative scale becomes 0, and the observer sees the stored value: from 1, SetTimeScale(-2)
  // reports (1, 0), and repeating it reports nothing.
  s.timeScale = scale < 0 ? 0 : scale;
  if (s.scaleObserver && old != s.timeScale) s.scaleObserver(old, s.timeScale);
}

void Time::Advance(float unscaledSeconds) {
  TimeState& s = S();
  s.unscaledDeltaTime = unscaledSeconds;
  // At scale 0.5, 0.02 s gives a deltaTime of 0.01; at scale 0, time stands still while
  // unscaledTime and frameCount go on.
  s.deltaTime = unscaledSeconds * s.timeScale;
  s.unscaledTime += unscaledSeconds;
  s.time += static_cast<double>(s.deltaTime);
  ++s.frameCount;
}

void Time::SetInFixedStep(bool inStep) { S().inFixedStep = inStep; }

}  // namespace rt
