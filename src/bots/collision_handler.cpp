/*
 * Ends a bot's flight in one of three ways. Entering water floats the bot at once and fails the
 * level, entering the landing zone starts the sounds and the delayed win, and touching ground only
 * raises a flag. Update polls that flag until the body is slow and low enough, then Settle puts
 * the bot root where the bone lies and plays a final clip. Level results go out through delayed
 * calls.
 */
#include "bots/collision_handler.h"

#include "bots/stacky_bot.h"
#include "feedback/audio_manager.h"
#include "flow/events_manager.h"
#include "flow/level_manager.h"
#include "game/manager_lookup.h"
#include "launch/hide_tutorials.h"
#include "runtime/assets/registry.h"
#include "runtime/core/log.h"
#include "runtime/core/random.h"
#include "runtime/physics/collider.h"
#include "runtime/physics/collision.h"

namespace game {

GAME_REACHES_MANAGERS(CollisionHandler, AudioManager, LevelManager);

RT_REGISTER_COMPONENT(CollisionHandler) {
  type.Field("animator", &CollisionHandler::animator)
      .Field("bot", &CollisionHandler::bot)
      .Field("isGrounded", &CollisionHandler::isGrounded)
      .Field("isWatered", &CollisionHandler::isWatered)
      .Field("rigidbody", &CollisionHandler::rigidbody)
      .Field("overrideFloatingPosition", &CollisionHandler::overrideFloatingPosition);
}

void CollisionHandler::OnCollisionEnter(const rt::Collision& collision) {
  if (collision.collider && collision.collider->object().CompareTag("Ground")) isGrounded = true;
}

void CollisionHandler::OnTriggerEnter(rt::Collider& other) {
  if (other.object().CompareTag("Water")) {
    EnterWater(other);
  } else if (other.object().CompareTag("LandTrigger")) {
    EnterLandingZone(other);
  } else {
    // Other triggers leave the tutorials showing.
    return;
  }
  HideTutorials();
}

// Needs bot to be set; both callers check it first.
void CollisionHandler::ReleaseRagdollBodies() {
  for (auto& body : bot->ragdollRigidbodies)
    if (auto* b = body.get()) b->SetKinematic(false);
}

void CollisionHandler::EnterWater(rt::Collider& water) {
  if (!bot) return;
  rt::Transform& root = bot->transform();
  ReleaseRagdollBodies();
  // Without the override the height follows the water: an origin at y -16.67 gives -19.5, the same
  // as the fixed height.
  float height = overrideFloatingPosition ? kFloatingHeight : water.transform().position().y - kBelowWaterOrigin;
  // Read before the root moves, since moving the root could carry this bone along.
  rt::Vec3 here = transform().position();
  root.SetPosition({here.x, height, here.z});
  transform().SetParent(&root, true);
  if (auto* a = animator.get()) {
    a->SetEnabled(true);
    a->Play("Floating");
  }
  // Hiding the bone ends its settle check and its contacts; the delayed fail below still runs.
  object().SetActive(false);
  // Stops StackyBot's per-frame turn, which writes the same rotation that is set next.
  if (auto* stacky = root.object().GetComponent<StackyBot>()) stacky->SetEnabled(false);
  root.SetRotation(rt::Euler(0, 180, 0));
  LevelManager* level = FindManager<LevelManager>(*this);
  if (level && !level->isLevelFailed) {
    // Set now rather than with the announcement, so another bot falling in during the two seconds
    // does not announce a second failure.
    level->isLevelFailed = true;
    Invoke(&CollisionHandler::AnnounceLevelFailed, 2);
  }
}

void CollisionHandler::EnterLandingZone(rt::Collider& zone) {
  rt::Log::Info("Land Trigger object is: ", &zone.object());
  if (zone.transform().childCount() > 0) zone.transform().GetChild(0)->object().SetActive(true);
  // Only the first bot to arrive gets past here: the zone no longer reports entries.
  zone.SetEnabled(false);
  if (auto* audio = FindManager<AudioManager>(*this)) {
    if (auto* source = audio->audioSource.get()) source->Stop();
    audio->PlayDelayed(AudioCue::chime, 0.1f);
  }
  // Both delays count from the entry: the music starts at 3 seconds and the win follows at 4.5.
  Invoke(&CollisionHandler::PlayLevitatingMusic, 3);
  Invoke(&CollisionHandler::AnnounceLevelClear, 4.5f);
}

void CollisionHandler::Update() {
  if (!isGrounded && !isWatered) return;
  rt::RigidBody* body = rigidbody.get();
  if (!body) return;
  // Signed on purpose: a bot sliding backward counts as resting.
  rt::Vec3 v = body->velocity();
  if (!(v.z < 0.1f && v.y < 0.1f && v.x < 0.1f)) return;
  // Still too high to be at its resting place: at y -11 the check repeats next frame, at -12 or
  // lower the bot settles.
  if (transform().position().y > kHighestRestingHeight) {
    rt::Log::Info("Transform position is higher", &object());
    return;
  }
  Settle();
}

void CollisionHandler::Settle() {
  if (!bot) return;
  rt::Transform& root = bot->transform();
  ReleaseRagdollBodies();
  // The root goes to the bone before the bone is parented to it, so both share one spot when the
  // height is set below.
  root.SetPosition(transform().position());
  transform().SetParent(&root, true);
  int pick = rt::Random::Range(0, 2);
  if (auto* a = animator.get()) a->SetEnabled(true);
  // Sets y outright, so a root already below the given height is raised.
  auto lowerRootTo = [&root](float y) {
    rt::Vec3 p = root.position();
    root.SetPosition({p.x, y, p.z});
  };
  // Ground wins when both flags are set. A pick of 1 gets up, any other dances.
  if (isGrounded) {
    if (auto* a = animator.get()) a->Play(pick == 1 ? "Getting Up 2" : "Swing Dancing");
    lowerRootTo(kGroundedHeight);
  } else {
    lowerRootTo(kFloatingHeight);
    if (auto* a = animator.get()) a->Play("Floating");
  }
  root.SetRotation(rt::Euler(0, 180, 0));
  // Ends the polling; otherwise a resting bot would settle again every frame.
  SetEnabled(false);
}

void CollisionHandler::PlayLevitatingMusic() {
  if (auto* audio = FindManager<AudioManager>(*this)) audio->PlayAudio(AudioCue::levitate);
}

void CollisionHandler::AnnounceLevelFailed() { EventsManager::LevelFailed(); }
void CollisionHandler::AnnounceLevelClear() { EventsManager::LevelCleared(); }

}  // namespace game
