#pragma once
// The game's sound output: one audio device, advanced once per frame by the engine. Audio sources play through
// the output that exists when they are created; with none, they keep their settings and stay silent.
#include "runtime/audio/audio_device.h"
#include "runtime/loop/engine.h"

namespace rt {

class AudioOutput : public EngineSystem {
 public:
  // Opens the device and joins the current engine, which then advances it at the end of every frame.
  explicit AudioOutput(const AudioDeviceDesc& desc = {});
  ~AudioOutput() override;
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // The newest output still alive; null when there is none.
  static AudioOutput* Current();

  AudioDevice& device() { return device_; }

  // Unscaled frame time: sounds are not slowed down by the game's time scale.
  void EndOfFrame() override;

 private:
  AudioDevice device_;
  Engine* engine_ = nullptr;
  AudioOutput* previous_ = nullptr;
};

}  // namespace rt
