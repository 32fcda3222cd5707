#pragma once
// Audio settings as kept in the "AudioSettings" save file.
#include <tuple>

#include "persistence/save_record.h"

namespace game {

class AudioSettings {
 public:
  AudioSettings();

  float volume;

  void Save() const;
  // Takes the stored volume into this record.
  void Load();

  static auto SaveMembers() { return std::tuple{SaveMember{"volume", &AudioSettings::volume}}; }
};

}  // namespace game
