/*
 * Turns the listed bots into ragdolls once and then follows them. Release walks botsRigidbody,
 * detaches each bot and collects its hip body in botsHipRigidbodies. Three timed sequences share
 * that second list: one hands the bodies to the cameras, one orders them by distance and one caps
 * their forward speed. Empty references are tolerated throughout, since a body may vanish between
 * two waits.
 */
#include "bots/bots_manager.h"

#include <algorithm>
#include <string>

#include "bots/bot.h"
#include "bots/bot_rig.h"
#include "cameras/camera_system.h"
#include "feedback/audio_manager.h"
#include "game/manager_lookup.h"
#include "launch/throwable_object.h"
#include "runtime/assets/registry.h"
#include "runtime/core/log.h"
#include "runtime/loop/time.h"
#include "runtime/physics/physics.h"

namespace game {

GAME_REACHES_MANAGERS(BotsManager, AudioManager, CameraSystem, ThrowableObject);

void BotsManager::Awake() { instance = this; }

// ---- Release and tracking ----

void BotsManager::ReleaseBots() { Release(true); }
void BotsManager::DropBots() { Release(false); }

void BotsManager::Release(bool launchWithVehicle) {
  if (haveBotsRleased) return;
  if (launchWithVehicle) rt::Physics::SetGravity(rt::Physics::kDefaultGravity);
  rt::Time::SetTimeScale(1);
  if (AudioManager* audio = FindManager<AudioManager>(*this)) audio->PlayAudio(AudioCue::pop);
  // Stays null for a drop, or when no throwable is found; the bots then get no velocity from here.
  rt::RigidBody* vehicleBody = nullptr;
  if (launchWithVehicle)
    if (ThrowableObject* throwable = FindManager<ThrowableObject>(*this))
      vehicleBody = throwable->boatRigidBoady.get();
  // Copied first: nothing below may grow the release list under the loop.
  const std::vector<rt::Ref<rt::RigidBody>> releaseList = botsRigidbody;
  for (size_t i = 0; i < releaseList.size(); ++i) {
    rt::RigidBody* body = releaseList[i].get();
    if (!body) {
      rt::Log::Warning("BotsManager: release list entry " + std::to_string(i) + " is empty; nothing to release there",
                       &object());
      continue;
    }
    rt::Transform& root = body->transform();
    Bot* bot = body->object().GetComponent<Bot>();
    // Looked up before the detaching below: once the root's second child is unparented, index 1
    // would be a different child or none. A drop accepts only the second child's body, a launch
    // also the one on the hips.
    rt::RigidBody* hip = BotHipBody(root, !launchWithVehicle);
    // A broken rig still flies off with the others; it is only left out of the tracking.
    if (!bot)
      rt::Log::Warning("BotsManager: '" + body->object().Path() + "' has no Bot; released without tracking",
                       &body->object());
    else if (!hip)
      rt::Log::Warning("BotsManager: '" + body->object().Path() + "' has no hip body; released without tracking",
                       &body->object());
    else
      botsHipRigidbodies.push_back(hip);
    root.SetParent(nullptr, true);
    if (root.childCount() > 1) root.GetChild(1)->SetParent(nullptr, true);
    body->SetKinematic(true);
    if (vehicleBody) body->SetVelocity(vehicleBody->velocity());
    if (bot) bot->RagdollBot();
  }
  StartSequence(PlayCameraAnimations());
  // The first ordering pass has no wait ahead of it, whereas the cameras wait for
  // cameraTransitionsDelay.
  StartSequence(SortBotsListAccordingToDistance());
  if (launchWithVehicle) StartSequence(LimitBotsVelocity());
  haveBotsRleased = true;
}

rt::Sequence BotsManager::PlayCameraAnimations() {
  co_await rt::WaitSeconds{cameraTransitionsDelay};
  CameraSystem* cameras = FindManager<CameraSystem>(*this);
  if (!cameras) co_return;
  // The index is the bot's place in the list at this moment. Empty entries are skipped but keep
  // their number, and the count given to LoopCameras below includes them.
  for (size_t i = 0; i < botsHipRigidbodies.size(); ++i)
    if (rt::RigidBody* hip = botsHipRigidbodies[i].get())
      cameras->SubscribeVirtualCameraToBot(&hip->object(), static_cast<int>(i));
  co_await rt::WaitSeconds{0.5};
  // Looked up again because the camera system may have gone during the wait.
  if ((cameras = FindManager<CameraSystem>(*this)))
    cameras->StartSequence(cameras->LoopCameras(static_cast<int>(botsHipRigidbodies.size())));
}

// Orders by z distance from the manager, smallest first. An empty reference counts as 0: with the
// manager at z 10 and entries at 25, empty and 12, the keys 15, 0 and 2 give empty, 12, 25. The
// stable sort keeps ties in their earlier order.
void BotsManager::SortOnce() {
  const float origin = transform().position().z;
  auto key = [origin](const rt::Ref<rt::RigidBody>& body) { return body ? body->position().z - origin : 0.f; };
  std::vector<rt::Ref<rt::RigidBody>> ordered = botsHipRigidbodies;
  std::stable_sort(ordered.begin(), ordered.end(),
                   [&key](const auto& a, const auto& b) { return key(a) < key(b); });
  botsHipRigidbodies = std::move(ordered);
}

// Passes start at about 0, 2 and 4 seconds, as the bots overtake each other in flight.
rt::Sequence BotsManager::SortBotsListAccordingToDistance() {
  for (int pass = 0; pass < kOrderingPasses; ++pass) {
    SortOnce();
    co_await rt::WaitSeconds{kOrderingInterval};
  }
}

// Runs for about 100 * 0.5 = 50 seconds. No wait falls inside the inner loop, so the ordering
// sequence cannot replace the list while it is being walked.
rt::Sequence BotsManager::LimitBotsVelocity() {
  for (int pass = 0; pass < kSpeedLimitPasses; ++pass) {
    for (auto& ref : botsHipRigidbodies) {
      rt::RigidBody* hip = ref.get();
      if (!hip) continue;
      rt::Vec3 v = hip->velocity();
      // Only z is limited: -3 becomes 0, 35 becomes 20, and sideways and vertical motion pass
      // through.
      hip->SetVelocity({v.x, v.y, std::clamp(v.z, 0.f, kMaxForwardSpeed)});
    }
    co_await rt::WaitSeconds{kSpeedLimitInterval};
  }
}

RT_REGISTER_COMPONENT(BotsManager) {
  type.Field("botsRigidbody", &BotsManager::botsRigidbody)
      .Field("haveBotsRleased", &BotsManager::haveBotsRleased)
      .Field("botsHipRigidbodies", &BotsManager::botsHipRigidbodies)
      .Field("cameraTransitionsDelay", &BotsManager::cameraTransitionsDelay)
      .Operation("ReleaseBots", &BotsManager::ReleaseBots)
      .Operation("DropBots", &BotsManager::DropBots);
}

}  // namespace game
