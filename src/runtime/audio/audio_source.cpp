/*
 * Holds the lasting settings of a sound source and hands playback to an AudioPlayer built on
 * demand. Setters store the value first and forward it if a player exists; Player() copies the
 * stored values into each new player, so both routes agree. Stop and the queries never create a
 * player.
 */
#include "runtime/audio/audio_source.h"

#include <cmath>

#include "runtime/assets/registry.h"
#include "runtime/audio/audio_clip_field.h"
#include "runtime/audio/audio_output.h"
#include "runtime/core/log.h"

namespace rt {

// player_ is left out on purpose: the copy gets its own player, and so its own voices, on first
// use.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), playOnAwake(other.playOnAwake), clip_(other.clip_), volume_(other.volume_),
      pitch_(other.pitch_), loop_(other.loop_) {}

AudioSource::~AudioSource() = default;

AudioPlayer& AudioSource::Player() {
  AudioOutput* output = AudioOutput::Current();
  // A source made before the output existed (or after it went) joins the one there is now.
  if (!player_ || (!player_->Device() && output && !player_->IsAnyPlaying())) {
    if (!output) Log::WarningOnce("No audio output is open: audio sources are silent");
    player_ = std::make_unique<AudioPlayer>(output ? &output->device() : nullptr, hasObject() ? object().Path() : "");
    player_->SetClip(clip_);
    player_->SetVolume(volume_);
    player_->SetPitch(pitch_);
    player_->SetLoop(loop_);
  }
  return *player_;
}

void AudioSource::SetClip(const AudioClipPtr& clip) {
  clip_ = clip;
  if (player_) player_->SetClip(clip_);
}

void AudioSource::SetVolume(float volume) {
  volume_ = Clamp01(std::isfinite(volume) ? volume : 0.f);
  if (player_) player_->SetVolume(volume_);
}

void AudioSource::SetPitch(float pitch) {
  // A non-finite pitch is ignored and the old one stays, unlike volume, where it means 0.
  if (!std::isfinite(pitch)) return;
  pitch_ = pitch;
  if (player_) {
    player_->SetPitch(pitch_);
    pitch_ = player_->Pitch();  // the player's clamped value is what sounds
  }
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (player_) player_->SetLoop(loop_);
}

void AudioSource::Play() { Player().Play(); }

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) { Player().PlayOneShot(clip, volumeScale); }

void AudioSource::Stop() {
  if (player_) player_->Stop();
}

bool AudioSource::isPlaying() const { return player_ && player_->IsAnyPlaying(); }

float AudioSource::time() const { return player_ ? player_->Time() : 0.f; }

// Builds the player early, so the first Play does not have to.
void AudioSource::Awake() { Player(); }

void AudioSource::OnEnable() {
  // The clip test avoids the player's warning about playing without a clip.
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
  // AudioPlayer::Stop tells the observer even when nothing sounds, so this test keeps the
  // disabling of an idle source from being reported as a stop.
  if (player_ && player_->IsAnyPlaying()) player_->Stop();
}

RT_REGISTER_COMPONENT(AudioSource) {
  type.Property("clip", &AudioSource::clip, &AudioSource::SetClip)
      .Property("volume", &AudioSource::volume, &AudioSource::SetVolume)
      .Property("pitch", &AudioSource::pitch, &AudioSource::SetPitch)
      .Property("loop", &AudioSource::loop, &AudioSource::SetLoop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Operation("Play", &AudioSource::Play)
      .Operation("Stop", &AudioSource::Stop);
}

}  // namespace rt
