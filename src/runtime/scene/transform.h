#pragma once
// A scene object's pose: local position, rotation and scale relative to its parent.
#include <string_view>

#include "runtime/core/math.h"

namespace rt {

class SceneObject;
namespace physics_detail {
struct WorldImpl;
}

// Lives only as a scene object's `transform`.
class Transform {
 public:
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const;  // defined with SceneObject

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  // SetLocalRotation(q) for a caller that has worked out glm::normalize(q) already (to compare it with the pose):
  // `normalized` is kept as given, the very value SetLocalRotation(q) would keep.
  void SetNormalizedLocalRotation(const Quat& normalized);
  void SetLocalScale(const Vec3& s);
  // Both in one change: the pose is marked changed once.
  void SetLocalPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Euler(degrees)); }

  // World pose, kept until this pose or an ancestor's changes.
  Vec3 position() const {
    Refresh();
    return worldPosition_;
  }
  Quat rotation() const {
    Refresh();
    return worldRotation_;
  }
  Vec3 lossyScale() const {
    Refresh();
    return worldScale_;
  }
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  // Both in one change, to the values SetPosition(p) and then SetRotation(q) would give.
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(Euler(degrees)); }

  Vec3 forward() const { return Forward(rotation()); }
  Vec3 up() const { return Up(rotation()); }
  Vec3 right() const { return Right(rotation()); }

  Mat4 localToWorldMatrix() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
  void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }

  // Hierarchy. Re-parenting keeps the world pose unless asked not to; nullptr detaches to the scene root.
  Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  Transform* Find(std::string_view path) const;  // "child/grandchild" under this transform
  bool IsChildOf(const Transform& ancestor) const;
  Transform& root();

  // Bumped on every change of this pose or an ancestor's; lets physics tell code moves from its own writes.
  // Reading it does not work out the pose.
  uint64_t version() const { return worldStale_ ? StaleVersion() : worldVersion_; }
  // Whether the world pose is kept as it stands: false once this pose or an ancestor's was set since it was
  // last worked out.
  bool worldPoseKept() const { return !worldStale_; }
  // Taken anew from one clock on every change of this pose's own local position, rotation or scale (not its
  // ancestors'), so it never comes back: whoever set the local pose can tell that nobody has changed it since.
  uint64_t localVersion() const { return localVersion_; }

 private:
  friend class SceneObject;
  // The physics push works out each moved kinematic bone's world pose and reads it straight into Bullet's.
  friend struct physics_detail::WorldImpl;
  Transform() = default;
  // The world pose is kept until this pose or an ancestor's changes; a stale transform's whole subtree is
  // stale too, so marking stops at the first one already marked.
  void Invalidate();
  void Refresh() const {
    if (worldStale_) Recompute();
  }
  void Recompute() const;
  // Recompute's work, inline (defined with SceneObject) for the physics push, which works out every moved bone's
  // world pose in one loop.
  inline void WorkOutWorldPose() const;
  uint64_t StaleVersion() const;

  uint64_t localVersion_ = 0;
  mutable uint64_t worldVersion_ = 0;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable Vec3 worldPosition_{0, 0, 0};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1, 1, 1};
  mutable bool worldStale_ = true;  // last, so the owner's flags can use the bytes after it
};

}  // namespace rt
