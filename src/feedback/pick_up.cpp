#include "feedback/pick_up.h"

#include "feedback/audio_manager.h"
#include "feedback/pick_ups_system.h"
#include "launch/manager_lookup.h"
#include "runtime/assets/registry.h"

namespace game {

RT_REGISTER_COMPONENT(PickUp) {}

void PickUp::OnTriggerEnter(rt::Collider&) {
  // Two colliders entering in the same step collect it once.
  if (!object().activeInHierarchy()) return;
  object().SetActive(false);
  if (auto* audio = FindManager(AudioManager::instance, "AudioManager", *this)) audio->PlayAudio(0);
  PickUpsSystem::OnTriggeringPickUp.Raise(transform().position());
}

}  // namespace game
