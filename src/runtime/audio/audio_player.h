#pragma once
// A voice for one audio source: its own clip (play from start, stop, loop) and overlapping one-shots,
// all under the player's volume and pitch. Every Play, PlayOneShot and Stop is told to the AudioObserver.
#include <string>
#include <vector>

#include "runtime/audio/audio_clip.h"
#include "runtime/audio/audio_device.h"
#include "runtime/audio/audio_observer.h"

namespace rt {

class AudioPlayer {
 public:
  // The device may be null (or destroyed before the player): the player then keeps its settings and is silent.
  explicit AudioPlayer(AudioDevice* device, std::string name = {});
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  AudioDevice* Device() const { return device_; }

  // The own clip. Changing it does not stop what plays.
  void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
  const AudioClipPtr& Clip() const { return clip_; }

  // Starts the own clip from its beginning, replacing its previous playback; one-shots go on.
  void Play();
  // Plays `clip` over whatever plays, at volume x volumeScale; it does not replace the own clip.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.f);
  // Stops the own clip and every one-shot.
  void Stop();

  // Whether the own clip plays (one-shots do not count).
  bool IsPlaying() const;
  // Whether the own clip or any one-shot plays.
  bool IsAnyPlaying() const;
  int PlayingOneShotCount() const;
  // Seconds into the own clip (0 when it does not play).
  float Time() const;

  // Applies to the own clip, now and at the next Play.
  void SetLoop(bool loop);
  bool Loop() const { return loop_; }
  // Linear, clamped to [0, 1]; multiplies the own clip and every one-shot, including those already playing.
  void SetVolume(float volume);
  float Volume() const { return volume_; }
  // Playback-rate factor, clamped to [0.01, 16]; applies to everything the player plays, now and later.
  void SetPitch(float pitch);
  float Pitch() const { return pitch_; }

 private:
  friend class AudioDevice;
  struct OneShot {
    VoiceId voice;
    float volumeScale;
  };

  void Notify(AudioCallKind kind, const AudioClipPtr& clip, float volumeScale) const;
  void PruneOneShots();

  AudioDevice* device_ = nullptr;
  std::string name_;
  AudioClipPtr clip_;
  VoiceId own_;
  std::vector<OneShot> oneShots_;
  bool loop_ = false;
  float volume_ = 1.f;
  float pitch_ = 1.f;
};

}  // namespace rt
