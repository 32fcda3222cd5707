#pragma once
// Keeps each live camera's view of what it frames clear of scenery. Where something solid lies between a camera
// and the point it frames, the camera is pulled in front of it, never into it; once the line is clear again the
// camera's own follow damping eases it back out to its place.
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/camera/virtual_camera.h"
#include "runtime/core/ref.h"
#include "runtime/loop/engine.h"
#include "runtime/physics/physics_query.h"

namespace game {

class CameraClearance : public rt::EngineSystem {
 public:
  static constexpr float kLensRadius = 0.3f;  // the room a camera keeps from any surface

  // After the targets have moved and before the camera brain shows a camera.
  rt::SystemOrder order() const override { return rt::SystemOrder::BeforeCameraBrain; }
  void LateWork(float dt) override;

  // Moves `camera` (already updated this frame) in front of whatever lies between it and its look-at target,
  // turned to the point it frames.
  static void Clear(rt::VirtualCamera& camera);

 private:
  // A camera's last sweep along its line of sight. The line from the same target point to the same camera
  // place, through the same fixed scenery, meets it at the same distance, so a still camera on a still target
  // does not sweep again.
  struct Sweep {
    rt::Ref<rt::VirtualCamera> camera;
    rt::Ref<rt::SceneObject> target;
    rt::Vec3 from{0, 0, 0}, position{0, 0, 0};
    uint64_t scenery = 0, hierarchy = 0;
    std::optional<float> blockedAt;  // how far from the target the line is blocked, or clear
    rt::SceneryRoom room;            // round the camera's last sweeps that met nothing
  };
  static void Clear(rt::VirtualCamera& camera, Sweep* last);
  // `next`: where the walk of the live cameras expects the next sweep.
  Sweep& SweepOf(rt::VirtualCamera& camera, size_t& next);

  std::vector<Sweep> sweeps_;
};

}  // namespace game
