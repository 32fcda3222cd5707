#include "feedback/pick_up.h"

#include "feedback/audio_manager.h"
#include "feedback/pick_ups_system.h"
#include "game/manager_lookup.h"
#include "runtime/assets/registry.h"

namespace game {

GAME_REACHES_MANAGERS(PickUp, AudioManager);

RT_REGISTER_COMPONENT(PickUp) {}

void PickUp::OnTriggerEnter(rt::Collider&) {
  // Two colliders entering in the same step collect it once.
  if (!object().activeInHierarchy()) return;
  object().SetActive(false);
  if (auto* audio = FindManager<AudioManager>(*this)) audio->PlayAudio(AudioCue::boost);
  PickUpsSystem::OnTriggeringPickUp.Raise(transform().position());
}

}  // namespace game
