#pragma once
// The game's sound cues. The numbers are the ones scene files give an audio trigger's `audioID` and the
// delayed-call slot keeps, so they never change; the code names a cue by its name.
//
// Cue, the clip of the default `audioClips` list it plays (by index; the built-in synthesised set), and when:
//   boost      0 "boost"     boost pad touched, pickup collected: becomes the source's own clip, played from its start
//   levitate   1 "levitate"  a released bot reached the landing zone, or the space key
//   hits       2             the hit sounds of `hitEffectSounds` (default "thud", "crash"): entries 0 and 1 and a
//                            random one; no game step asks for it, an audio trigger may
//   crash      3 "crash"     the vehicle hits an obstacle, or breaks
//   breakApart 4 "break"     the vehicle breaks (stops the source first)
//   hop        5 "hop"       a bot jumps from a stack platform (volume scale 0.7)
//   pop        6 "pop"       the bots pop out of the vehicle
//   pull       7 "pull"      the slingshot pull passes its sound threshold
//   launch     8 "launch"    the vehicle is launched (stops the source, then a light impact pulse)
//   chime      9 "chime"     a bot lands in the landing zone (heavy impact pulse)
//   cheer     10 "cheer"     the vehicle reaches the destination; the default cue of an audio trigger
//   glass     11 "glass"     the vehicle shatters a glass
//   surprise  12 "surprise"  the office finale (volume scale 0.5)
// Entry 2 of `audioClips` ("click") is heard only through the random overload of PlayAudio.

namespace game {

enum class AudioCue {
  boost = 0,
  levitate = 1,
  hits = 2,
  crash = 3,
  breakApart = 4,
  hop = 5,
  pop = 6,
  pull = 7,
  launch = 8,
  chime = 9,
  cheer = 10,
  glass = 11,
  surprise = 12,
};

inline constexpr int kAudioCueCount = 13;

inline constexpr int CueNumber(AudioCue cue) { return static_cast<int>(cue); }

}  // namespace game
