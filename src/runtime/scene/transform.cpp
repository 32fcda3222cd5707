#include "runtime/scene/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/core/log.h"
#include "runtime/core/quat_lanes.h"
#include "runtime/scene/scene.h"
#include "runtime/scene/scene_object.h"

namespace rt {
namespace {
uint64_t g_poseClock = 0;

using namespace lanes;

// A world point in the frame of a pose given by its position, the inverse of its rotation and its scale; a flat
// scale counts as a tiny one.
Lanes PointInPose(Lanes position, Lanes inverseRotation, Lanes scale, Lanes world) {
  using Mask = int32_t __attribute__((vector_size(16)));
  const Mask flat = scale == 0;
  const Lanes safe = reinterpret_cast<Lanes>((reinterpret_cast<Mask>(Lanes{} + 1e-12f) & flat) |
                                             (reinterpret_cast<Mask>(scale) & ~flat));
  return Rotate(inverseRotation, world - position) / safe;
}
}  // namespace

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  localVersion_ = ++g_poseClock;
  Invalidate();
}

void Transform::SetLocalRotation(const Quat& q) { SetNormalizedLocalRotation(Normalized(q)); }

void Transform::SetNormalizedLocalRotation(const Quat& normalized) {
  localRotation_ = normalized;
  localVersion_ = ++g_poseClock;
  Invalidate();
}

void Transform::SetLocalPositionAndRotation(const Vec3& p, const Quat& q) {
  localPosition_ = p;
  SetNormalizedLocalRotation(Normalized(q));
}

void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  localVersion_ = ++g_poseClock;
  Invalidate();
}

void Transform::Invalidate() {
  if (worldStale_) return;
  worldStale_ = true;
  for (auto& child : object().children()) child->transform.Invalidate();
}

// Out of line everywhere else: inlined into the writes of poses it cost more than the call.
__attribute__((noinline)) void Transform::Recompute() const { WorkOutWorldPose(); }

uint64_t Transform::StaleVersion() const {
  // The newest of this pose's own version and its ancestors'. The ancestors of a fresh transform are fresh,
  // so the walk up stops at the first fresh one.
  uint64_t v = localVersion_;
  for (const Transform* p = parent(); p; p = p->parent()) {
    if (!p->worldStale_) return std::max(v, p->worldVersion_);
    v = std::max(v, p->localVersion_);
  }
  return v;
}

Transform* Transform::parent() const {
  SceneObject* p = object().parent();
  return p ? &p->transform : nullptr;
}

Mat4 Transform::localToWorldMatrix() const {
  // The rightmost factor applies first: scale, rotation, translation. Nothing is cached, so each
  // call multiplies all the way up to the root.
  Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
  Transform* p = parent();
  return p ? p->localToWorldMatrix() * local : local;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  return position() + rotation() * (lossyScale() * local);
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  Refresh();
  Vec3 local;
  Store(local, PointInPose(Load(worldPosition_), Inverse(Load(worldRotation_)), Load(worldScale_), Load(world)));
  return local;
}

void Transform::SetPosition(const Vec3& p) {
  Transform* par = parent();
  SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
  Transform* par = parent();
  // World rotation is parent times local, so the parent's inverse has to stand on the left.
  SetLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  // The values SetPosition(p) and then SetRotation(q) would keep: the first write leaves the parent's pose as it
  // was, so both are worked out from it at once, and the pose is marked changed once.
  const Transform* par = parent();
  if (!par) return SetLocalPositionAndRotation(p, q);
  par->Refresh();
  const Lanes inverse = Inverse(Load(par->worldRotation_));
  Vec3 localPosition;
  Store(localPosition, PointInPose(Load(par->worldPosition_), inverse, Load(par->worldScale_), Load(p)));
  Quat localRotation;
  Store(localRotation, Multiply(inverse, Load(q)));
  SetLocalPositionAndRotation(localPosition, localRotation);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  SceneObject& self = object();
  if (newParent == parent()) return;
  // Such a move would make a cycle, and the recursive walks over parents and children would never
  // end.
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
    // Appended piece by piece: GCC 12 warns falsely about "'" + text once it is inlined.
    std::string message = "'";
    message += self.name.str();
    message += "' cannot be put under '";
    message += newParent->object().name.str();
    message += "', which is itself or one of its children; it keeps its parent";
    Log::Warning(message, &self);
    return;
  }
  // Read before detaching, because afterwards the old parent no longer counts towards the pose.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  bool wasActive = self.activeInHierarchy();

  std::unique_ptr<SceneObject> owned;
  if (SceneObject* oldParent = self.parent())
    owned = oldParent->DetachChild(&self);
  else if (self.scene())
    owned = self.scene()->DetachRoot(&self);
  // An object with neither parent nor scene has no owner here to take it from, so it stays as it
  // is.
  if (!owned) return;

  if (newParent) {
    if (newParent->object().scene() != self.scene()) {
      // Moving across scenes keeps the component lists in step.
      Scene* from = self.scene();
      Scene* to = newParent->object().scene();
      std::vector<Component*> moved = owned->ComponentsInSubtree();
      if (from)
        for (Component* c : moved) from->Unregister(c);
      // The list of moved components was taken beforehand, and Register appends them, so they come
      // last in the new scene's order.
      newParent->object().AdoptChild(std::move(owned));
      if (to)
        for (Component* c : moved) to->Register(c);
    } else {
      newParent->object().AdoptChild(std::move(owned));
    }
  } else if (self.scene()) {
    // Detaching left the scene pointer in place, so the object becomes a root of the scene it was
    // already in.
    self.scene()->AdoptRoot(std::move(owned));
  }

  if (worldPositionStays) {
    SetRotation(worldRot);
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3(1);
    auto safe = [](float v) { return v == 0 ? 1e-12f : v; };
    // Divides out the new parent's scale: a world scale of 4 under a parent of scale 2 needs a
    // local scale of 2.
    SetLocalScale({worldScale.x / safe(ps.x), worldScale.y / safe(ps.y), worldScale.z / safe(ps.z)});
    SetPosition(worldPos);
  } else {
    // The local values are unchanged but the world pose may differ, so the version must move for
    // readers to notice.
    localVersion_ = ++g_poseClock;
    Invalidate();
  }
  // Runs last, so steps see the final parent, scene and pose.
  self.PropagateActivation(wasActive);
}

int Transform::childCount() const { return static_cast<int>(object().children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& ch = object().children();
  if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
  return &ch[static_cast<size_t>(index)]->transform;
}

Transform* Transform::Find(std::string_view path) const {
  SceneObject* o = object().Find(path);
  return o ? &o->transform : nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // Starts at this transform itself, so a transform counts as its own child.
  for (const Transform* t = this; t; t = t->parent())
    if (t == &ancestor) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent()) t = t->parent();
  return *t;
}

}  // namespace rt
