#pragma once
// A sound emitter on a scene object: its own clip (played from the start, looping if set), overlapping one-shots
// with a volume scale, a volume and a pitch over everything it plays, and stop. Plays through the AudioOutput.
#include <memory>

#include "runtime/audio/audio_clip.h"
#include "runtime/audio/audio_player.h"
#include "runtime/scene/component.h"

namespace rt {

class AudioSource : public Component {
 public:
  bool playOnAwake = true;  // plays the own clip whenever the source is switched on

  AudioSource() = default;
  AudioSource(const AudioSource& other);  // the settings; the copy plays nothing yet
  ~AudioSource() override;

  const AudioClipPtr& clip() const { return clip_; }
  // Does not stop what plays; the next Play uses it.
  void SetClip(const AudioClipPtr& clip);
  float volume() const { return volume_; }
  void SetVolume(float volume);  // 0..1, also for what is playing
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);    // playback-rate factor, also for what is playing
  bool loop() const { return loop_; }
  void SetLoop(bool loop);

  // Starts the own clip from its beginning; one-shots playing go on.
  void Play();
  // Plays `clip` over whatever plays, at volume x volumeScale, without replacing the own clip.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.f);
  // Stops the own clip and every one-shot.
  void Stop();
  // Whether anything this source started still sounds (the own clip or a one-shot).
  bool isPlaying() const;
  // Seconds into the own clip; 0 when it does not play.
  float time() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioPlayer& Player();

  AudioClipPtr clip_;
  float volume_ = 1.f;
  float pitch_ = 1.f;
  bool loop_ = false;
  std::unique_ptr<AudioPlayer> player_;
};

}  // namespace rt
