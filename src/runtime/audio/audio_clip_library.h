#pragma once
// The built-in clips scenes can name: the game registers its sounds at start, and scene fields look them up
// here by name. The runtime holds no clip of its own.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/audio/audio_clip.h"

namespace rt {

class AudioClipLibrary {
 public:
  // Adds the clip under its name, or replaces the one of that name.
  static void Register(AudioClipPtr clip);
  // Null for a name nobody registered.
  static AudioClipPtr Find(std::string_view name);
  // In the order they were first registered.
  static std::vector<std::string> Names();
};

}  // namespace rt
