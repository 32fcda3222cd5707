/*
 * Picks the camera to draw from and converts points between world, viewport and screen space.
 * World points enter camera space through the inverse rotation, are divided by depth and by the
 * tangent of half the vertical field of view, then scaled to 0..1 and on to pixels.
 * ScreenToWorldPoint runs these steps backwards, so a change to one direction needs the matching
 * change in the other.
 */
#include "runtime/camera/camera.h"

#include <cmath>

#include "runtime/assets/registry.h"
#include "runtime/loop/engine.h"

namespace rt {

namespace {
Camera* FirstCamera(bool tagged) {
  if (!Engine::HasCurrent()) return nullptr;
  Engine& engine = Engine::Current();
  // The active scene comes first, so its match wins over one in the persistent scene.
  for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
    for (Camera* c : scene->FindObjectsOfType<Camera>())
      if (c->enabled() && (!tagged || c->object().CompareTag("MainCamera"))) return c;
  return nullptr;
}

// Depth kept away from zero, so a point in the camera's plane projects far off screen rather than to infinity.
float SafeDepth(float z) {
  constexpr float kMin = 1e-6f;
  if (std::fabs(z) >= kMin) return z;
  return z < 0 ? -kMin : kMin;
}
}  // namespace

Camera* Camera::main() {
  if (Camera* c = FirstCamera(true)) return c;
  return FirstCamera(false);
}

void Camera::SetScreenSize(int width, int height) {
  pixelWidth = width > 0 ? width : 1;
  pixelHeight = height > 0 ? height : 1;
}

float Camera::aspect() const {
  return pixelHeight > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight) : 1.f;
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
  float halfHeight = std::tan(fieldOfView * 0.5f * kDegToRad);
  float z = SafeDepth(local.z);
  float ndcX = local.x / (z * halfHeight * aspect());
  float ndcY = local.y / (z * halfHeight);
  // z is the raw depth, not the clamped one, so its sign still tells front from behind; behind the
  // camera, x and y come out mirrored.
  return {(ndcX + 1.f) * 0.5f, (ndcY + 1.f) * 0.5f, local.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth), v.y * static_cast<float>(pixelHeight), v.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  float halfHeight = std::tan(fieldOfView * 0.5f * kDegToRad);
  float ndcX = screen.x / static_cast<float>(pixelWidth) * 2.f - 1.f;
  float ndcY = screen.y / static_cast<float>(pixelHeight) * 2.f - 1.f;
  // At 1080 by 1920, pixel (540, 960) with z 10 gives ndc (0, 0), a point 10 units straight ahead.
  Vec3 local{ndcX * screen.z * halfHeight * aspect(), ndcY * screen.z * halfHeight, screen.z};
  return transform().position() + transform().rotation() * local;
}

RT_REGISTER_COMPONENT(Camera) {
  type.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("pixelWidth", &Camera::pixelWidth)
      .Field("pixelHeight", &Camera::pixelHeight);
}

}  // namespace rt
