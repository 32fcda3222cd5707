#pragma once
// The game's sound set, synthesised in code at start, so the game has real sounds and no downloaded asset.
// Every clip is mono at 44100 Hz and deterministic for a seed (seeded noise, no wall clock).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/audio/audio_clip.h"

namespace game {

class SoundSet {
 public:
  static constexpr std::uint32_t kDefaultSeed = 0x5EEDu;

  // Generates the whole set.
  explicit SoundSet(std::uint32_t seed = kDefaultSeed);

  // One process-wide set, generated on first use.
  static const SoundSet& Shared();

  // Null, and an error in the log, for a name not in Names().
  rt::AudioClipPtr Find(std::string_view name) const;
  bool Has(std::string_view name) const;
  const std::vector<rt::AudioClipPtr>& All() const { return clips_; }

  // "pull", "launch", "pop", "hop", "crash", "break", "thud", "glass", "chime", "levitate" (a seamless loop),
  // "cheer", "surprise", "boost", "click", "coin", "splash", "win", "fail".
  static const std::vector<std::string>& Names();

  // Makes one clip of the set; null for an unknown name.
  static rt::AudioClipPtr Generate(std::string_view name, std::uint32_t seed = kDefaultSeed);

  // Makes the set's clips the built-in clips scenes can name.
  void Register() const;

  // Writes every clip as <dir>/<name>.wav (for listening, or to ship as assets); false on the first failure.
  bool SaveAll(const std::string& directory) const;

 private:
  std::vector<rt::AudioClipPtr> clips_;  // in Names() order
};

}  // namespace game
