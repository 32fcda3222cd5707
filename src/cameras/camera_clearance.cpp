#include "cameras/camera_clearance.h"

#include "runtime/physics/physics_query.h"

namespace game {

void CameraClearance::LateWork(float dt) {
  for (const rt::Ref<rt::VirtualCamera>& live : rt::VirtualCamera::Live()) {
    rt::VirtualCamera* camera = live.get();
    if (!camera->isActiveAndEnabled() || !camera->lookAt) continue;
    camera->UpdateCameraState(dt);  // once a frame: the brain's own update of it this frame changes nothing
    Clear(*camera);
  }
}

void CameraClearance::Clear(rt::VirtualCamera& camera) {
  rt::SceneObject* target = camera.lookAt.get();
  if (!target) return;
  // The line that must stay clear runs from the target itself: the point framed may lie ahead of it.
  rt::Vec3 from = target->transform.position();
  rt::Vec3 position = camera.transform().position();
  rt::Vec3 away = position - from;
  float distance = glm::length(away);
  if (distance < 1e-3f) return;
  away /= distance;
  // Fixed scenery only: bodies that move, bots carried kinematically among them, come and go past the lens.
  rt::QueryFilter scenery{rt::kStaticLayer, target};
  auto hit = rt::SphereCast(from, kLensRadius, away, distance, scenery);
  if (!hit) return;
  rt::Vec3 pulled = from + away * hit->distance;
  camera.transform().SetPosition(pulled);
  // Nearer the target, the camera turns to keep the framed point in view.
  rt::Vec3 toAim = target->transform.position() + camera.trackedObjectOffset - pulled;
  if (glm::length(toAim) > 1e-3f) camera.transform().SetRotation(rt::LookRotation(toAim));
}

}  // namespace game
