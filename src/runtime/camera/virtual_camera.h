#pragma once
// A camera placement the brain can show: a priority, a position stage that keeps it at an offset from its follow
// target, and an aim stage that keeps its look-at target framed. It lives on its own object, whose activity counts.
#include <cstdint>
#include <vector>

#include "runtime/camera/camera_pose.h"
#include "runtime/scene/component.h"

namespace rt {

class VirtualCamera : public Component {
 public:
  // The brain shows the active camera with the highest priority; a tie goes to the one most recently changed
  // in priority or switched on. Written directly by game code; the brain notices changes.
  int priority = 10;
  Ref<SceneObject> follow;  // position stage target; without one the camera stays where its object is
  Ref<SceneObject> lookAt;  // aim stage target; without one the camera keeps its object's rotation
  Vec3 followOffset{0, 0, -10};      // from the follow target, in world axes
  Vec3 trackedObjectOffset{0, 0, 0};  // from the look-at target, in world axes: the point kept framed
  Vec3 damping{1, 1, 1};             // position stage, seconds per axis to close 99% of a gap; 0 snaps
  float aimDamping = 0.5f;           // aim stage, seconds to close 99% of a turn; 0 snaps
  float fieldOfView = 60.f;          // lens, vertical degrees

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Moves the camera toward its targets by `dt` seconds and writes the pose to its object; once per frame at most.
  // The first update after the camera is switched on snaps to its targets.
  void UpdateCameraState(float dt);
  // Where the camera is, with any shake of its impulse listener on top.
  CameraPose State() const;
  // The pose without shake: the object's own pose, and the lens with any kick of an animator on the object.
  CameraPose BasePose() const;

  // Orders cameras of equal priority: higher is more recent.
  std::uint64_t priorityStamp() const { return stamp_; }
  // Whether `a` wins over `b` for the live slot.
  static bool Outranks(const VirtualCamera& a, const VirtualCamera& b);

  // Every live camera, active or not.
  static std::vector<VirtualCamera*> All();
  // The same list without a copy: valid until a camera is made or destroyed.
  static const std::vector<Ref<VirtualCamera>>& Live();

 private:
  // The brain stamps a camera whose priority changed since its last look, as it walks the live list, and updates
  // it for the frame it reads once.
  friend class CameraBrain;
  void NoticePriorityChange() {
    if (priority != seenPriority_) Stamp();
  }
  void UpdateCameraState(float dt, std::int64_t frame) {
    if (updatedFrame_ != frame) Advance(dt, frame);
  }
  void Advance(float dt, std::int64_t frame);
  void Stamp();

  std::uint64_t stamp_ = 0;
  int seenPriority_ = 0;
  bool snap_ = true;
  std::int64_t updatedFrame_ = -1;
  // The damping of the three position axes and the aim, kept for the last (seconds, frame time) asked of each.
  struct Damp {
    float seconds = -1, dt = -1, fraction = 1;
  };
  Damp damps_[4];
  // A pose that the camera's last update wrote back bit for bit as it was: the pose's version and the hierarchy's
  // then, and all the update read besides its own pose. The same reads give the same write again.
  struct Kept {
    bool valid = false;
    std::uint64_t version = 0, parentChanges = 0;
    Ref<SceneObject> follow, lookAt;                                 // null once gone
    const SceneObject *followSeen = nullptr, *lookAtSeen = nullptr;  // as they were then
    Vec3 followAt{0, 0, 0}, lookAtAt{0, 0, 0};                       // the targets' positions
    Vec3 followOffset{0, 0, 0}, trackedObjectOffset{0, 0, 0}, damping{0, 0, 0};
    float aimDamping = 0, dt = 0;
  } kept_;
  float Damped(int stage, float seconds, float dt);
  bool ReadsAsKept(const SceneObject* followTarget, const SceneObject* aimTarget, const Vec3& followAt,
                   const Vec3& aimAt, float dt) const;
};

}  // namespace rt
