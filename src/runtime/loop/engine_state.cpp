#include "runtime/loop/engine_state.h"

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

}  // namespace rt
