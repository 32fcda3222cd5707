#include "cameras/camera_clearance.h"

#include <algorithm>

#include "runtime/core/same_bits.h"
#include "runtime/physics/physics_query.h"
#include "runtime/scene/scene_object.h"

namespace game {

void CameraClearance::LateWork(float dt) {
  const auto& live = rt::VirtualCamera::Live();
  // Cameras that are gone take their sweeps with them.
  std::erase_if(sweeps_, [](const Sweep& s) { return !s.camera; });
  // Room for a sweep of every camera there is, made when cameras come (a level's first frame) rather than when
  // one of them first frames a target in play.
  if (sweeps_.capacity() < live.size()) sweeps_.reserve(live.size());
  size_t next = 0;
  for (const rt::Ref<rt::VirtualCamera>& ref : live) {
    rt::VirtualCamera* camera = ref.get();
    if (!camera->isActiveAndEnabled() || !camera->lookAt) continue;
    camera->UpdateCameraState(dt);  // once a frame: the brain's own update of it this frame changes nothing
    Clear(*camera, &SweepOf(*camera, next));
  }
}

CameraClearance::Sweep& CameraClearance::SweepOf(rt::VirtualCamera& camera, size_t& next) {
  // The sweeps stand in the order of the live cameras they belong to, so the one after the last found is most
  // often the one.
  if (next < sweeps_.size() && sweeps_[next].camera.get() == &camera) return sweeps_[next++];
  auto it = std::find_if(sweeps_.begin(), sweeps_.end(), [&](const Sweep& s) { return s.camera.get() == &camera; });
  if (it != sweeps_.end()) {
    next = static_cast<size_t>(it - sweeps_.begin()) + 1;
    return *it;
  }
  Sweep& s = sweeps_.emplace_back();
  s.camera = rt::Ref<rt::VirtualCamera>(&camera);
  next = sweeps_.size();
  return s;
}

void CameraClearance::Clear(rt::VirtualCamera& camera) { Clear(camera, nullptr); }

void CameraClearance::Clear(rt::VirtualCamera& camera, Sweep* last) {
  rt::SceneObject* target = camera.lookAt.get();
  if (!target) return;
  // The line that must stay clear runs from the target itself: the point framed may lie ahead of it.
  const rt::Vec3 from = target->transform.position();
  const rt::Vec3 position = camera.transform().position();
  const uint64_t scenery = rt::StaticSceneryRevision(), hierarchy = rt::SceneObject::parentChanges();
  const bool kept = last && last->target.get() == target && rt::SameBits(last->from, from) &&
                    rt::SameBits(last->position, position) && last->scenery == scenery && last->hierarchy == hierarchy;
  if (kept && !last->blockedAt) return;  // still clear
  rt::Vec3 away = position - from;
  const float distance = glm::length(away);
  if (distance < 1e-3f) return;
  away /= distance;
  std::optional<float> blockedAt;
  if (kept) {
    blockedAt = last->blockedAt;
  } else {
    // Fixed scenery only: bodies that move, bots carried kinematically among them, come and go past the lens.
    rt::QueryFilter fixedScenery{rt::kStaticLayer, target};
    auto hit = last ? rt::SphereCast(from, kLensRadius, away, distance, fixedScenery, last->room)
                    : rt::SphereCast(from, kLensRadius, away, distance, fixedScenery);
    if (hit) blockedAt = hit->distance;
    if (last) {
      if (last->target.get() != target) last->target = rt::Ref<rt::SceneObject>(target);
      last->from = from;
      last->position = position;
      last->scenery = scenery;
      last->hierarchy = hierarchy;
      last->blockedAt = blockedAt;
    }
  }
  if (!blockedAt) return;
  rt::Vec3 pulled = from + away * *blockedAt;
  camera.transform().SetPosition(pulled);
  // Nearer the target, the camera turns to keep the framed point in view.
  rt::Vec3 toAim = target->transform.position() + camera.trackedObjectOffset - pulled;
  if (glm::length(toAim) > 1e-3f) camera.transform().SetRotation(rt::LookRotation(toAim));
}

}  // namespace game
