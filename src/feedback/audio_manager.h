#pragma once
// The one place the game plays sounds through: every sound cue (a small number) picks its clip, how it plays,
// its volume scale, whether the source is silenced first and whether a haptic pulse goes with it. It also owns
// the player's sound switch, kept in the settings store under "AudioEnabled".
//
// Cues and the clips of the default `audioClips` list (by index; the built-in synthesised set):
//   0 "boost"     boost pad touched, pickup collected: becomes the source's own clip, played from its start
//   1 "levitate"  a released bot reached the landing zone, or the space key
//   2 "click"     used only by the random overload (which picks among entries 0 to 5)
//   3 "crash"     the vehicle hits an obstacle, or breaks
//   4 "break"     the vehicle breaks (stops the source first)
//   5 "hop"       a bot jumps from a stack platform (volume scale 0.7)
//   6 "pop"       the bots pop out of the vehicle
//   7 "pull"      the slingshot pull passes its sound threshold
//   8 "launch"    the vehicle is launched (stops the source, then a light impact pulse)
//   9 "chime"     a bot lands in the landing zone (heavy impact pulse)
//  10 "cheer"     the vehicle reaches the destination; the default cue of an audio trigger
//  11 "glass"     the vehicle shatters a glass
//  12 "surprise"  the office finale (volume scale 0.5)
// Cue 2 plays the hit sounds of `hitEffectSounds` (default "thud", "crash"): entries 0 and 1 and a random one.
#include <set>
#include <string>
#include <vector>

#include "runtime/audio/audio_clip.h"
#include "runtime/audio/audio_source.h"
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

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

  // Plays sound cue `audioID` (0 to 12); any other number only sets the volume to 1. Nothing at all while sound
  // is switched off.
  void PlayAudio(int audioID);
  // A random clip among entries 0 to 5 at a random pitch of 0.95 to 1.05, which stays on the source.
  void PlayAudio();
  // Plays cue `clipID` after `delay` seconds of game time; a later call before then changes the cue of both.
  void PlayDelayed(int clipID, float delay);
  void PlayAudioDelayed();
  // Flips the sound switch and stores it; what already plays goes on.
  void ToggleAudioSource();

  bool audioEnabled() const { return audioEnabled_; }

 private:
  const rt::AudioClipPtr* Clip(const std::vector<rt::AudioClipPtr>& list, const char* listName, int index);
  void OneShot(int index, float volumeScale);

  bool audioEnabled_ = false;
};
