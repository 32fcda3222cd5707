#pragma once
// The one place the game plays sounds through: every sound cue (a small number) picks its clip, how it plays,
// its volume scale, whether the source is silenced first and whether a haptic pulse goes with it. It also owns
// the player's sound switch, kept in the settings store under "AudioEnabled".
//
// The cues are listed in audio_cue.h.
#include <set>
#include <string>
#include <vector>

#include "feedback/audio_cue.h"
#include "runtime/audio/audio_clip.h"
#include "runtime/audio/audio_source.h"
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace game {

class AudioManager : public rt::Component {
 public:
  static inline rt::Ref<AudioManager> instance;

  rt::Ref<rt::AudioSource> audioSource;
  int clipID = 0;  // the cue the pending delayed call plays (one slot)
  std::vector<rt::AudioClipPtr> audioClips = DefaultAudioClips();
  std::vector<rt::AudioClipPtr> hitEffectSounds = DefaultHitEffectSounds();

  static std::vector<rt::AudioClipPtr> DefaultAudioClips();
  static std::vector<rt::AudioClipPtr> DefaultHitEffectSounds();

  void Awake() override;
  void Update() override;

  // Plays sound cue `audioID` (0 to 12, as scene files number them); any other number only sets the volume to 1.
  // Nothing at all while sound is switched off.
  void PlayAudio(int audioID);
  void PlayAudio(AudioCue cue) { PlayAudio(CueNumber(cue)); }
  // A random clip among entries 0 to 5 at a random pitch of 0.95 to 1.05, which stays on the source.
  void PlayAudio();
  // Plays cue `clipID` after `delay` seconds of game time; a later call before then changes the cue of both.
  void PlayDelayed(int clipID, float delay);
  void PlayDelayed(AudioCue cue, float delay) { PlayDelayed(CueNumber(cue), delay); }
  void PlayAudioDelayed();
  // Flips the sound switch and stores it; what already plays goes on.
  void ToggleAudioSource();

  bool audioEnabled() const { return audioEnabled_; }

 private:
  const rt::AudioClipPtr* Clip(const std::vector<rt::AudioClipPtr>& list, const char* listName, int index);
  void OneShot(int index, float volumeScale);

  bool audioEnabled_ = false;
};

}  // namespace game
