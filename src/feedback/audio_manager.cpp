/*
 * Plays sound cues through one audio source, adds haptic pulses to some, and keeps the on/off
 * choice in the key-value store. Awake loads that choice, storing it as on if there is none, and
 * both PlayAudio overloads test it before anything else. Clips are looked up through Clip, which
 * turns a bad index or an empty slot into a warning and a null result, so a missing sound never
 * stops the caller.
 */
#include "feedback/audio_manager.h"

#include "feedback/sound_set.h"
#include "runtime/assets/registry.h"
#include "runtime/audio/audio_clip_field.h"
#include "runtime/audio/haptics.h"
#include "runtime/core/log.h"
#include "runtime/core/random.h"
#include "runtime/input/input.h"
#include "runtime/loop/said_once.h"
#include "runtime/storage/key_value_store.h"

namespace game {

namespace {
constexpr const char* kAudioEnabledKey = "AudioEnabled";

std::vector<rt::AudioClipPtr> Clips(std::initializer_list<const char*> names) {
  std::vector<rt::AudioClipPtr> out;
  for (const char* n : names) out.push_back(SoundSet::Shared().Find(n));
  return out;
}
}  // namespace

std::vector<rt::AudioClipPtr> AudioManager::DefaultAudioClips() {
  // The order matters: most cues use their own number as the index here, so "hop" has to stay at
  // index 5. Entry 2 holds the place of the hits cue, which plays from the other list.
  return Clips({"boost", "levitate", "click", "crash", "break", "hop", "pop", "pull", "launch", "chime", "cheer",
                "glass", "surprise"});
}

std::vector<rt::AudioClipPtr> AudioManager::DefaultHitEffectSounds() { return Clips({"thud", "crash"}); }

void AudioManager::Awake() {
  instance = this;
  if (!rt::KeyValueStore::HasKey(kAudioEnabledKey)) {
    rt::KeyValueStore::SetInt(kAudioEnabledKey, 1);
    rt::KeyValueStore::Save();
  }
  audioEnabled_ = rt::KeyValueStore::GetInt(kAudioEnabledKey, 1) == 1;
}

void AudioManager::Update() {
  if (rt::Input::GetKeyDown(rt::KeyCode::Space)) PlayAudio(AudioCue::levitate);
}

// The result points into `list`, so it is good only while that list is left unchanged. List name
// and index are both part of the warning key, so each missing clip is reported once per scene.
const rt::AudioClipPtr* AudioManager::Clip(const std::vector<rt::AudioClipPtr>& list, const char* listName,
                                           int index) {
  if (index >= 0 && index < static_cast<int>(list.size()) && list[static_cast<size_t>(index)])
    return &list[static_cast<size_t>(index)];
  std::string what = std::string(listName) + " has no clip at index " + std::to_string(index);
  if (rt::SaidOnce::ThisScene("AudioManager: " + what))
    rt::Log::Warning("AudioManager: " + what + "; that sound is not played", &object());
  return nullptr;
}

// Uses audioSource without a test; callers must have ruled out a null source first.
void AudioManager::OneShot(int index, float volumeScale) {
  if (const rt::AudioClipPtr* clip = Clip(audioClips, "audioClips", index)) audioSource->PlayOneShot(*clip, volumeScale);
}

void AudioManager::PlayAudio(int audioID) {
  if (!audioEnabled_) return;
  if (!audioSource) {
    if (rt::SaidOnce::ThisScene("AudioManager: audioSource"))
      rt::Log::Error("AudioManager: audioSource is not set", &object());
    // The pulses do not need the source, so these two cues are still felt when it is missing.
    if (audioID == CueNumber(AudioCue::launch)) rt::Haptics::Play(rt::Haptics::Kind::LightImpact);
    if (audioID == CueNumber(AudioCue::chime)) rt::Haptics::Play(rt::Haptics::Kind::HeavyImpact);
    return;
  }
  rt::AudioSource& source = *audioSource;
  // Full volume is restored on each call; quieter cues get their level from the one-shot scale
  // instead.
  source.SetVolume(1);
  if (audioID < 0 || audioID >= kAudioCueCount) return;  // not a cue: only the volume was set
  const AudioCue cue = static_cast<AudioCue>(audioID);
  // Having no default lets a compiler that checks enum coverage point out a cue added without a
  // case.
  switch (cue) {
    case AudioCue::boost:
      if (const rt::AudioClipPtr* clip = Clip(audioClips, "audioClips", 0)) {
        source.SetClip(*clip);
        source.Play();
      }
      break;
    case AudioCue::hits: {
      const int count = static_cast<int>(hitEffectSounds.size());
      for (int i : {0, 1})
        if (const rt::AudioClipPtr* clip = Clip(hitEffectSounds, "hitEffectSounds", i)) source.PlayOneShot(*clip, 1);
      // The random pick comes on top of entries 0 and 1 and may repeat one of them. An empty list
      // is kept away from Range, which would have no index to give.
      if (count > 0) {
        if (const rt::AudioClipPtr* clip = Clip(hitEffectSounds, "hitEffectSounds", rt::Random::Range(0, count)))
          source.PlayOneShot(*clip, 1);
      }
      break;
    }
    case AudioCue::breakApart:
      source.Stop();
      OneShot(audioID, 1);
      break;
    case AudioCue::hop:
      OneShot(audioID, 0.7f);
      break;
    case AudioCue::launch:
      source.Stop();
      rt::Haptics::Play(rt::Haptics::Kind::LightImpact);
      OneShot(audioID, 1);
      break;
    case AudioCue::chime:
      rt::Haptics::Play(rt::Haptics::Kind::HeavyImpact);
      OneShot(audioID, 1);
      break;
    case AudioCue::surprise:
      OneShot(audioID, 0.5f);
      break;
    case AudioCue::levitate:
    case AudioCue::crash:
    case AudioCue::pop:
    case AudioCue::pull:
    case AudioCue::cheer:
    case AudioCue::glass:
      OneShot(audioID, 1);
      break;
  }
}

void AudioManager::PlayAudio() {
  if (!audioEnabled_) return;
  const int a = rt::Random::Range(0, 6);
  // Both draws come before the source test, so a missing source does not change how many random
  // numbers are used.
  const float pitch = rt::Random::Range(0.95f, 1.05f);
  if (!audioSource) {
    if (rt::SaidOnce::ThisScene("AudioManager: audioSource"))
      rt::Log::Error("AudioManager: audioSource is not set", &object());
    return;
  }
  audioSource->SetVolume(1);
  audioSource->SetPitch(pitch);
  OneShot(a, 1);
}

void AudioManager::PlayDelayed(int id, float delay) {
  // The invoked method takes no argument, so the id waits in this field. Whether audio is enabled
  // is tested when the delay ends, not now.
  clipID = id;
  Invoke(&AudioManager::PlayAudioDelayed, delay);
}

void AudioManager::PlayAudioDelayed() { PlayAudio(clipID); }

void AudioManager::ToggleAudioSource() {
  audioEnabled_ = !audioEnabled_;
  // Stored as 1 or 0, because Awake takes only 1 as on.
  rt::KeyValueStore::SetInt(kAudioEnabledKey, audioEnabled_ ? 1 : 0);
  rt::KeyValueStore::Save();
}

RT_REGISTER_COMPONENT(AudioManager) {
  // PlayAudio is overloaded, so the cast is needed to pick the version without arguments.
  type.Field("audioSource", &AudioManager::audioSource)
      .Field("clipID", &AudioManager::clipID)
      .Field("audioClips", &AudioManager::audioClips)
      .Field("hitEffectSounds", &AudioManager::hitEffectSounds)
      .Operation("PlayAudio", static_cast<void (AudioManager::*)()>(&AudioManager::PlayAudio))
      .Operation("PlayAudioDelayed", &AudioManager::PlayAudioDelayed)
      .Operation("ToggleAudioSource", &AudioManager::ToggleAudioSource);
}

}  // namespace game
