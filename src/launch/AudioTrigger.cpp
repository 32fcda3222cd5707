/*
 * Reacts only to colliders tagged "Vehicle"; a missing audio manager skips the sound silently, and
 * the optional target is still switched on.
 */
#include "launch/AudioTrigger.h"

#include "feedback/AudioManager.h"
#include "runtime/assets/registry.h"
#include "runtime/physics/collider.h"

RT_REGISTER_COMPONENT(AudioTrigger) {
  type.Field("audioID", &AudioTrigger::audioID).Field("target", &AudioTrigger::target);
}

void AudioTrigger::OnTriggerEnter(rt::Collider& other) {
  if (!other.object().CompareTag("Vehicle")) return;
  if (auto* audio = AudioManager::instance.get()) audio->PlayAudio(audioID);
  if (auto* shown = target.get()) shown->SetActive(true);
}
