#include "runtime/loop/engine_state.h"

#include "runtime/loop/engine.h"

namespace rt {

EngineState::EngineState() {
  MakePart(saidOnce);
  MakePart(time);
  MakePart(input);
  MakePart(physics);
  MakePart(audioCalls);
  MakePart(wavCache);
  MakePart(haptics);
  MakePart(analytics);
  MakePart(review);
  MakePart(tweens);
  MakePart(virtualCameras);
  MakePart(impulseSources);
  MakePart(cameraBrains);
  MakePart(ui);
}

EngineState::~EngineState() = default;  // members go in the reverse of their order

EngineState& EngineState::Current() { return Engine::Current().state(); }

EngineState* EngineState::Running() { return Engine::HasCurrent() ? &Engine::Current().state() : nullptr; }

}  // namespace rt
