/*
 * Ends the flight when an object tagged Vehicle enters the zone: gravity and time scale return to
 * normal, subscribers are told, the camera shake's animator is switched off and the cheer plays if
 * enabled. Nothing is latched, so a further entry runs the whole sequence again.
 */
#include "launch/destination_trigger.h"

#include "cameras/shake_optic_cam.h"
#include "feedback/audio_manager.h"
#include "game/manager_lookup.h"
#include "runtime/assets/registry.h"
#include "runtime/core/log.h"
#include "runtime/loop/time.h"
#include "runtime/physics/collider.h"
#include "runtime/physics/physics.h"

namespace game {

GAME_REACHES_MANAGERS(DestinationTrigger, AudioManager, ShakeOpticCam);

RT_REGISTER_COMPONENT(DestinationTrigger) { type.Field("isAudioEnabled", &DestinationTrigger::isAudioEnabled); }

void DestinationTrigger::OnTriggerEnter(rt::Collider& other) {
  if (!other.object().CompareTag("Vehicle")) return;
  // Normal physics first, so the vehicle's handler already sees it.
  rt::Physics::SetGravity(rt::Physics::kDefaultGravity);
  rt::Time::SetTimeScale(1);
  OnTriggeringDestinationTrigger.Raise();
  rt::Log::Info("Triggered destination trigger", &object());
  // A missing camera manager or animator skips this step alone; the cheer below still gets its
  // turn.
  if (auto* shake = FindManager<ShakeOpticCam>(*this))
    if (auto* animator = shake->animator.get()) animator->SetEnabled(false);
  if (isAudioEnabled)
    if (auto* audio = FindManager<AudioManager>(*this)) audio->PlayAudio(AudioCue::cheer);
}

}  // namespace game
