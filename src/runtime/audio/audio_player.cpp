/*
 * Turns playback requests and setting changes into calls on a device's voices, with one handle for
 * the own clip and a list for overlapping one-shots. Requests go to the observer first and only
 * then meet the checks for clip and device, so a silent player still reports them. Settings are
 * stored before the device is touched. Ended one-shots leave the list lazily, when a new one
 * starts or the volume or pitch changes.
 */
#include "runtime/audio/audio_player.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/log.h"

namespace rt {

AudioPlayer::AudioPlayer(AudioDevice* device, std::string name) : device_(device), name_(std::move(name)) {
  if (device_) device_->Attach(this);
}

AudioPlayer::~AudioPlayer() {
  if (!device_) return;
  device_->Stop(own_);
  for (const OneShot& s : oneShots_) device_->Stop(s.voice);
  device_->Detach(this);
}

void AudioPlayer::Notify(AudioCallKind kind, const AudioClipPtr& clip, float volumeScale) const {
  AudioObserver::Notify(AudioCall{kind, name_, clip ? clip->Name() : std::string(), volume_, volumeScale, pitch_, loop_});
}

void AudioPlayer::PruneOneShots() {
  if (!device_) {
    oneShots_.clear();
    return;
  }
  std::erase_if(oneShots_, [this](const OneShot& s) { return !device_->IsPlaying(s.voice); });
}

void AudioPlayer::Play() {
  Notify(AudioCallKind::Play, clip_, 1.f);
  if (!clip_) {
    Log::WarningOnce("AudioPlayer '" + name_ + "': Play with no clip");
    return;
  }
  if (!device_) return;
  // Stopped before the handle is overwritten; otherwise the old voice would sound on with nothing
  // left to stop it by.
  device_->Stop(own_);
  own_ = device_->Start(clip_, VoiceDesc{volume_, pitch_, loop_});
}

void AudioPlayer::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  // NaN, infinite and negative scales become 0 before the observer is told, so it sees the value
  // really used.
  if (!std::isfinite(volumeScale) || volumeScale < 0) volumeScale = 0;
  Notify(AudioCallKind::OneShot, clip, volumeScale);
  if (!clip) {
    Log::Error("AudioPlayer '" + name_ + "': PlayOneShot with no clip");
    return;
  }
  if (!device_) return;
  PruneOneShots();
  VoiceId voice = device_->Start(clip, VoiceDesc{volume_ * volumeScale, pitch_, false});
  // The scale is kept so that SetVolume can rebuild the gain: scale 0.5 under volume 0.8 gives
  // 0.4.
  if (voice.IsValid()) oneShots_.push_back(OneShot{voice, volumeScale});
}

void AudioPlayer::Stop() {
  Notify(AudioCallKind::Stop, nullptr, 1.f);
  if (!device_) return;
  device_->Stop(own_);
  own_ = {};
  for (const OneShot& s : oneShots_) device_->Stop(s.voice);
  oneShots_.clear();
}

bool AudioPlayer::IsPlaying() const { return device_ && device_->IsPlaying(own_); }

bool AudioPlayer::IsAnyPlaying() const { return IsPlaying() || PlayingOneShotCount() > 0; }

int AudioPlayer::PlayingOneShotCount() const {
  if (!device_) return 0;
  return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(),
                                        [this](const OneShot& s) { return device_->IsPlaying(s.voice); }));
}

float AudioPlayer::Time() const { return device_ ? device_->Position(own_) : 0.f; }

void AudioPlayer::SetLoop(bool loop) {
  loop_ = loop;
  if (device_) device_->SetLoop(own_, loop);
}

void AudioPlayer::SetVolume(float volume) {
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
  if (!device_) return;
  device_->SetGain(own_, volume_);
  PruneOneShots();
  for (const OneShot& s : oneShots_) device_->SetGain(s.voice, volume_ * s.volumeScale);
}

void AudioPlayer::SetPitch(float pitch) {
  // A non-finite pitch falls back to normal speed, while a non-finite volume falls back to
  // silence.
  pitch_ = std::isfinite(pitch) ? std::clamp(pitch, 0.01f, 16.f) : 1.f;
  if (!device_) return;
  device_->SetPitch(own_, pitch_);
  PruneOneShots();
  for (const OneShot& s : oneShots_) device_->SetPitch(s.voice, pitch_);
}

}  // namespace rt
