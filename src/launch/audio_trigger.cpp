/*
 * Plays a cue and switches on an optional target when a "Vehicle" collider enters; if the audio
 * manager is missing, FindManager logs it and the target is still switched on.
 */
#include "launch/audio_trigger.h"

#include "feedback/audio_manager.h"
#include "game/manager_lookup.h"
#include "runtime/assets/registry.h"
#include "runtime/physics/collider.h"

namespace game {

GAME_REACHES_MANAGERS(AudioTrigger, AudioManager);

RT_REGISTER_COMPONENT(AudioTrigger) {
  type.Field("audioID", &AudioTrigger::audioID).Field("target", &AudioTrigger::target);
}

void AudioTrigger::OnTriggerEnter(rt::Collider& other) {
  if (!other.object().CompareTag("Vehicle")) return;
  if (auto* audio = FindManager<AudioManager>(*this)) audio->PlayAudio(audioID);
  if (auto* shown = target.get()) shown->SetActive(true);
}

}  // namespace game
