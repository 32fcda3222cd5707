#pragma once
// The game's sound set, synthesised in code at start, so the game has real sounds and no downloaded asset.
// Every clip is mono at 44100 Hz and deterministic for a seed (seeded noise, no wall clock).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/audio/audio_clip.h"

namespace rt {

class SynthClips {
 public:
  static constexpr std::uint32_t kDefaultSeed = 0x5EEDu;

  // Generates the whole set.
  explicit SynthClips(std::uint32_t seed = kDefaultSeed);

  // One process-wide set, generated on first use.
  static const SynthClips& Shared();

  // Null, and an error in the log, for a name not in Names().
  AudioClipPtr Find(std::string_view name) const;
  bool Has(std::string_view name) const;
  const std::vector<AudioClipPtr>& All() const { return clips_; }

  // "pull", "launch", "pop", "hop", "crash", "break", "thud", "glass", "chime", "levitate" (a seamless loop),
  // "cheer", "surprise", "boost", "click", "coin", "splash", "win", "fail".
  static const std::vector<std::string>& Names();

  // Makes one clip of the set; null for an unknown name.
  static AudioClipPtr Generate(std::string_view name, std::uint32_t seed = kDefaultSeed);

  // Writes every clip as <dir>/<name>.wav (for listening, or to ship as assets); false on the first failure.
  bool SaveAll(const std::string& directory) const;

 private:
  std::vector<AudioClipPtr> clips_;  // in Names() order
};

}  // namespace rt
