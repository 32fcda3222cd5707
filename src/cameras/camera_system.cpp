/*
 * Points virtual cameras at bots and cycles the view over them by raising priorities. Optic is the
 * bounds-checked way into the camera list, so subscribing a bot and running the cycle both cope
 * with an index that has no camera. The clearance system is a member handed to the engine by
 * address, so its registration follows this component being enabled and disabled, and the
 * destructor withdraws it as well.
 */
#include "cameras/camera_system.h"

#include <algorithm>

#include "runtime/assets/registry.h"
#include "runtime/core/log.h"
#include "runtime/loop/engine.h"
#include "runtime/loop/said_once.h"

namespace game {

namespace {
constexpr int kPasses = 10;
constexpr double kSecondsPerCamera = 2;
}  // namespace

CameraSystem::~CameraSystem() {
  if (rt::Engine::HasCurrent()) rt::Engine::Current().RemoveSystem(&clearance_);
}

void CameraSystem::Awake() { instance = this; }

void CameraSystem::OnEnable() {
  rt::Engine::Current().RemoveSystem(&clearance_);  // never twice
  rt::Engine::Current().AddSystem(&clearance_);
}

void CameraSystem::OnDisable() { rt::Engine::Current().RemoveSystem(&clearance_); }

void CameraSystem::WarnNoCamera(int i) {
  // The key leaves out the index, so the first missing camera in a scene is named and later ones
  // stay silent.
  if (!rt::SaidOnce::ThisScene("CameraSystem: more bots than optic cameras")) return;
  rt::Log::Warning("CameraSystem: no optic virtual camera " + std::to_string(i) + " (" +
                       std::to_string(opticVirtualCameras.size()) + " in the scene); bots past the cameras get none",
                   &object());
}

rt::VirtualCamera* CameraSystem::Optic(int i) {
  rt::VirtualCamera* camera =
      i >= 0 && i < static_cast<int>(opticVirtualCameras.size()) ? opticVirtualCameras[static_cast<size_t>(i)].get()
                                                                 : nullptr;
  if (!camera) WarnNoCamera(i);
  return camera;
}

void CameraSystem::SubscribeVirtualCameraToBot(rt::SceneObject* bot, int i) {
  if (rt::VirtualCamera* camera = Optic(i)) {
    camera->follow = bot;
    camera->lookAt = bot;
  }
}

rt::Sequence CameraSystem::LoopCameras(int numberOfBots) {
  rt::VirtualCamera* first = Optic(0);
  if (!first) co_return;
  // The turns run over the cameras there are.
  int n = std::max(0, numberOfBots);
  if (n > static_cast<int>(opticVirtualCameras.size())) {
    WarnNoCamera(static_cast<int>(opticVirtualCameras.size()));
    n = static_cast<int>(opticVirtualCameras.size());
  }
  // The count runs on across passes: from 10 with three cameras, pass one gives 11, 12, 13 and
  // pass two 14, 15, 16.
  int p = first->priority;
  for (int pass = 0; pass < kPasses; ++pass) {
    for (int i = 0; i < n; ++i) {
      rt::VirtualCamera* camera = Optic(i);
      // An empty slot is passed over without using up a priority step or the wait.
      if (!camera) continue;
      camera->object().SetActive(true);
      camera->priority = p + 1;
      p += 1;
      co_await rt::WaitSeconds{kSecondsPerCamera};
    }
    // The next pass gives camera 0 p + 1 with no wait between, so this value lasts only after the
    // final pass.
    if (rt::VirtualCamera* camera0 = Optic(0)) camera0->priority = p + 2;
  }
}

void CameraSystem::EnableBotsCamera(rt::SceneObject* bot) {
  if (!bots_Cam) {
    rt::Log::Warning("CameraSystem: bots_Cam is not set", &object());
    return;
  }
  bots_Cam->priority = 15;
  bots_Cam->follow = bot;
  bots_Cam->lookAt = bot;
}

RT_REGISTER_COMPONENT(CameraSystem) {
  type.Field("boat_in_the_air_Cam", &CameraSystem::boat_in_the_air_Cam)
      .Field("bots_Cam", &CameraSystem::bots_Cam)
      .Field("opticVirtualCameras", &CameraSystem::opticVirtualCameras);
}

}  // namespace game
