/*
 * Live outputs form a chain behind one global pointer: each new output remembers the one before
 * it, and destroying the current output puts that one back. The engine drives the device with
 * unscaled frame time.
 */
#include "runtime/audio/audio_output.h"

#include "runtime/loop/time.h"

namespace rt {

namespace {
AudioOutput* g_current = nullptr;
}

AudioOutput::AudioOutput(const AudioDeviceDesc& desc) : device_(desc), previous_(g_current) {
  if (Engine::HasCurrent()) {
    engine_ = &Engine::Current();
    engine_->AddSystem(this);
  }
  g_current = this;
}

AudioOutput::~AudioOutput() {
  if (engine_ && Engine::HasCurrent() && &Engine::Current() == engine_) engine_->RemoveSystem(this);
  if (g_current == this) g_current = previous_;
}

AudioOutput* AudioOutput::Current() { return g_current; }

void AudioOutput::EndOfFrame() { device_.Update(Time::unscaledDeltaTime()); }

}  // namespace rt
