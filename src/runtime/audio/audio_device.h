#pragma once
// The playback backend: voices (one clip each, own gain, pitch and loop flag) mixed by OpenAL Soft.
//
// Three forms:
// - OpenAL: the default (or a named) output device, mixed by OpenAL in real time.
// - Loopback: OpenAL's loopback device (ALC_SOFT_loopback); nothing plays until Render or Update asks for samples,
//   so tests read the real mix and headless runs follow game time exactly.
// - Null: silent; voices still start, advance with Update and end, so is-playing and lengths stay right.
// Auto mode opens the output device and falls back to Null when there is none (under ALSOFT_DRIVERS=null OpenAL
// opens its own silent device, which runs on the wall clock). Headless deterministic runs use Null or Loopback,
// whose time is only what Update is given.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/audio/audio_clip.h"

namespace rt {

class AudioPlayer;

enum class AudioBackend { OpenAL, Loopback, Null };

const char* AudioBackendName(AudioBackend backend);

struct AudioDeviceDesc {
  enum class Mode { Auto, Loopback, Null };
  Mode mode = Mode::Auto;
  std::string deviceName{};// Auto: an OpenAL device specifier; empty means the system default
  int sampleRate = 44100;  // Loopback: the rate Render and Update produce (Hz)
  int maxVoices = 64;      // past this many, starting a voice steals the oldest
};

// A generational handle: a voice that ended or was stopped reads as not playing, even once its slot is reused.
struct VoiceId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0: no voice
  bool IsValid() const { return generation != 0; }
  friend bool operator==(const VoiceId&, const VoiceId&) = default;
};

struct VoiceDesc {
  float gain = 1.f;   // linear, >= 0
  float pitch = 1.f;  // playback-rate factor; 2 plays twice as fast and an octave higher
  bool loop = false;
};

class AudioDevice {
 public:
  explicit AudioDevice(const AudioDeviceDesc& desc = {});
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  AudioBackend Backend() const;
  // OpenAL's name of the open device, "loopback", or "null".
  const std::string& DeviceName() const;
  // Loopback: the render rate; otherwise the nominal 44100.
  int SampleRate() const;

  // Starts the clip from its beginning. An invalid id for a null or empty clip.
  VoiceId Start(const AudioClipPtr& clip, const VoiceDesc& desc = {});
  void Stop(VoiceId voice);
  void StopAll();
  bool IsPlaying(VoiceId voice) const;
  void SetGain(VoiceId voice, float gain);
  void SetPitch(VoiceId voice, float pitch);
  void SetLoop(VoiceId voice, bool loop);
  // Seconds into the voice's clip (0 when not playing).
  float Position(VoiceId voice) const;
  int PlayingVoiceCount() const;

  // Scales every voice (the listener's gain).
  void SetMasterGain(float gain);
  float MasterGain() const;

  // Called by the engine once per frame with the unscaled frame time (s). Null: advances every voice.
  // Loopback: renders that much audio (kept when capturing). OpenAL: recycles voices that ended.
  void Update(float dtSeconds);

  // Loopback: mixes `frames` mono samples now. Null: advances by frames / SampleRate() and returns silence.
  // OpenAL: the device plays by itself; returns nothing.
  std::vector<float> Render(int frames);

  // Loopback: keep what Update renders, to be taken by TakeCaptured (tests, trace of the mix).
  void SetCapture(bool capture);
  std::vector<float> TakeCaptured();

 private:
  friend class AudioPlayer;
  void Attach(AudioPlayer* player);
  void Detach(AudioPlayer* player);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rt
