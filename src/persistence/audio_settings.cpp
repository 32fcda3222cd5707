/*
 * Load copies the volume from a freshly read record, so with no usable file it returns to 1.
 */
#include "persistence/audio_settings.h"

#include "persistence/saving_system.h"
#include "runtime/core/log.h"

namespace game {

AudioSettings::AudioSettings() {
  rt::Log::Info("Audio settings intialized");
  volume = 1;
}

void AudioSettings::Save() const { SavingSystem<AudioSettings>::SaveJsonData(*this); }

void AudioSettings::Load() { volume = SavingSystem<AudioSettings>::LoadJsonData().volume; }

}  // namespace game
