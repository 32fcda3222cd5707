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

#include <vector>

namespace game {

namespace {

// The bot's root stays where the bot was thrown from while its ragdoll flies on. Bringing the root to the body
// (and lowering and turning it) must not carry the ragdoll along: every body of it keeps its place in the world,
// so the bot gets up or floats where it lies rather than jumping back by the whole flight.
class RagdollInPlace {
 public:
  explicit RagdollInPlace(const Bot& bot) {
    for (const auto& body : bot.ragdollRigidbodies)
      if (const rt::RigidBody* b = body.get()) Keep(b->transform());
  }
  void Restore() const {
    for (const Kept& k : kept_) k.transform->SetPositionAndRotation(k.position, k.rotation);
  }

 private:
  struct Kept {
    rt::Transform* transform;
    rt::Vec3 position;
    rt::Quat rotation;
  };
  void Keep(rt::Transform& t) { kept_.push_back({&t, t.position(), t.rotation()}); }

  std::vector<Kept> kept_;
};

}  // namespace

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
  float height = overrideFloatingPosition ? kFloatingHeight : water.transform().position().y - kBelowWaterOrigin;
  rt::Vec3 here = transform().position();
  RagdollInPlace ragdoll(*bot);
  root.SetPosition({here.x, height, here.z});
  transform().SetParent(&root, true);
  root.SetRotation(rt::Euler(0, 180, 0));
  ragdoll.Restore();
  // The animator eases out of the pose the ragdoll lies in, so it is switched on once the root is in place.
  PlayFromTheRagdoll("Floating");
  // Hiding the bone ends its settle check and its contacts; the delayed fail below still runs.
  object().SetActive(false);
  if (auto* stacky = root.object().GetComponent<StackyBot>()) stacky->SetEnabled(false);
  LevelManager* level = FindManager<LevelManager>(*this);
  if (level && !level->isLevelFailed) {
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
  RagdollInPlace ragdoll(*bot);
  root.SetPosition(transform().position());
  transform().SetParent(&root, true);
  int pick = rt::Random::Range(0, 2);
  rt::Vec3 p = root.position();
  root.SetPosition({p.x, isGrounded ? kGroundedHeight : kFloatingHeight, p.z});
  root.SetRotation(rt::Euler(0, 180, 0));
  ragdoll.Restore();
  if (!isGrounded) PlayFromTheRagdoll("Floating");
  else PlayFromTheRagdoll(pick == 1 ? "Getting Up 2" : "Swing Dancing");
  SetEnabled(false);
}

void CollisionHandler::PlayFromTheRagdoll(const char* state) {
  if (auto* a = animator.get()) {
    a->SetEnabled(true);
    a->Play(state);
  }
}

void CollisionHandler::PlayLevitatingMusic() {
  if (auto* audio = FindManager<AudioManager>(*this)) audio->PlayAudio(AudioCue::levitate);
}

void CollisionHandler::AnnounceLevelFailed() { EventsManager::LevelFailed(); }
void CollisionHandler::AnnounceLevelClear() { EventsManager::LevelCleared(); }

}  // namespace game
