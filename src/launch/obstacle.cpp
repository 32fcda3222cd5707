/*
 * Answers a collision with the vehicle in two layers. Each contact raises the event, plays the
 * crash sound and resets gravity; the first one on this obstacle also plays the haptic, schedules
 * the level's failure and hides the tutorials.
 */
#include "launch/obstacle.h"

#include "feedback/audio_manager.h"
#include "flow/events_manager.h"
#include "game/manager_lookup.h"
#include "launch/hide_tutorials.h"
#include "runtime/assets/registry.h"
#include "runtime/audio/haptics.h"
#include "runtime/physics/collider.h"
#include "runtime/physics/collision.h"
#include "runtime/physics/physics.h"

namespace game {

GAME_REACHES_MANAGERS(Obstacle, AudioManager);

RT_REGISTER_COMPONENT(Obstacle) {}

void Obstacle::OnCollisionEnter(const rt::Collision& collision) {
  if (!collision.collider || !collision.collider->object().CompareTag("Vehicle")) return;
  // The vehicle hears it first, so it has broken before gravity is reset here.
  OnCollidingObstacle.Raise();
  if (auto* audio = FindManager<AudioManager>(*this)) audio->PlayAudio(AudioCue::crash);
  rt::Physics::SetGravity(rt::Physics::kDefaultGravity);
  if (hasInvokedLevelFailed) return;
  rt::Haptics::Play(rt::Haptics::Kind::Failure);
  // The flag belongs to this obstacle, not to the level, so a first touch on another obstacle
  // schedules its own announcement.
  hasInvokedLevelFailed = true;
  Invoke(&Obstacle::AnnounceLevelFailed, 4);
  HideTutorials();
}

void Obstacle::AnnounceLevelFailed() { EventsManager::LevelFailed(); }

}  // namespace game
