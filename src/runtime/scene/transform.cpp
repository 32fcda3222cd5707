#include "runtime/scene/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "runtime/core/log.h"
#include "runtime/scene/scene.h"
#include "runtime/scene/scene_object.h"

namespace rt {
namespace {
uint64_t g_poseClock = 0;

// Four floats worked on together: x, y, z (and w for a rotation). Each lane gets the very operations, in the same
// order, that glm's operators give that component (IEEE arithmetic is exact lane by lane), so a pose worked out
// here is bit for bit the one `p + r * (s * v)` and `r * q` give, in about half the instructions.
using Lanes = float __attribute__((vector_size(16)));

#if defined(__SSE2__)
Lanes Load(const Vec3& v) {
  return _mm_movelh_ps(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&v.x)), _mm_load_ss(&v.z));
}
Lanes Load(const Quat& q) { return _mm_loadu_ps(&q.x); }
void Store(Vec3& v, Lanes l) {
  _mm_storel_pi(reinterpret_cast<__m64*>(&v.x), l);
  _mm_store_ss(&v.z, _mm_movehl_ps(l, l));
}
void Store(Quat& q, Lanes l) { _mm_storeu_ps(&q.x, l); }
// A vector that another float of the same pose follows: one load, whose fourth lane (that float) goes unused; and
// one store, whose fourth lane lands on that float, to be written after.
Lanes LoadFollowed(const Vec3& v) { return _mm_loadu_ps(&v.x); }
void StoreFollowed(Vec3& v, Lanes l) { _mm_storeu_ps(&v.x, l); }
#else
Lanes Load(const Vec3& v) { return Lanes{v.x, v.y, v.z, 0}; }
Lanes Load(const Quat& q) { return Lanes{q.x, q.y, q.z, q.w}; }
void Store(Vec3& v, Lanes l) { v = {l[0], l[1], l[2]}; }
void Store(Quat& q, Lanes l) { std::memcpy(&q, &l, sizeof q); }
Lanes LoadFollowed(const Vec3& v) { return Load(v); }
void StoreFollowed(Vec3& v, Lanes l) { Store(v, l); }
#endif
static_assert(sizeof(Quat) == 4 * sizeof(float) && offsetof(Quat, x) == 0 && offsetof(Quat, w) == 3 * sizeof(float),
              "a rotation is stored x, y, z, w");

template <int kX, int kY, int kZ, int kW>
Lanes Shuffle(Lanes l) {
  return __builtin_shufflevector(l, l, kX, kY, kZ, kW);
}

// glm::cross in the first three lanes.
Lanes Cross(Lanes a, Lanes b) {
  return Shuffle<1, 2, 0, 3>(a) * Shuffle<2, 0, 1, 3>(b) - Shuffle<1, 2, 0, 3>(b) * Shuffle<2, 0, 1, 3>(a);
}

// glm's rotation of a vector by a unit quaternion: v + ((uv * w) + uuv) * 2.
Lanes Rotate(Lanes q, Lanes v) {
  const Lanes uv = Cross(q, v);
  const Lanes uuv = Cross(q, uv);
  return v + ((uv * Shuffle<3, 3, 3, 3>(q)) + uuv) * 2.f;
}

// glm's product of two quaternions; its w is pw * qw - px * qx - py * qy - pz * qz, so that lane's middle two
// products are negated (exactly) and added.
Lanes Multiply(Lanes p, Lanes q) {
  const Lanes lastNegated{1, 1, 1, -1};
  const Lanes a = Shuffle<3, 3, 3, 3>(p) * q;
  const Lanes b = Shuffle<0, 1, 2, 0>(p) * Shuffle<3, 3, 3, 0>(q) * lastNegated;
  const Lanes c = Shuffle<1, 2, 0, 1>(p) * Shuffle<2, 0, 1, 1>(q) * lastNegated;
  const Lanes d = Shuffle<2, 0, 1, 2>(p) * Shuffle<1, 2, 0, 2>(q);
  return ((a + b) + c) - d;
}

// glm::dot of a quaternion with itself, (w * w + x * x) + (y * y + z * z), in every lane.
Lanes SquaredLength(Lanes q) {
  const Lanes squares = q * q;
  const Lanes pairs = squares + Shuffle<3, 2, 1, 0>(squares);
  return pairs + Shuffle<1, 0, 3, 2>(pairs);
}

// glm::inverse: the conjugate over the squared length.
Lanes Inverse(Lanes q) { return q * Lanes{-1, -1, -1, 1} / SquaredLength(q); }

// glm::normalize, the identity for a rotation of no length.
Quat Normalized(const Quat& q) {
  const Lanes l = Load(q);
  const float length = std::sqrt(SquaredLength(l)[0]);
  if (length <= 0) return Quat(1, 0, 0, 0);
  Quat unit;
  Store(unit, l * (1 / length));
  return unit;
}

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

void Transform::Recompute() const {
  const Transform* p = parent();
  if (!p) {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
    worldVersion_ = localVersion_;
  } else {
    p->Refresh();
    // The local position and scale and the world position are each followed by another float of the pose.
    static_assert(offsetof(Transform, localRotation_) == offsetof(Transform, localPosition_) + sizeof(Vec3) &&
                  offsetof(Transform, worldPosition_) == offsetof(Transform, localScale_) + sizeof(Vec3) &&
                  offsetof(Transform, worldRotation_) == offsetof(Transform, worldPosition_) + sizeof(Vec3));
    const Lanes rotation = Load(p->worldRotation_);
    const Lanes scale = Load(p->worldScale_);
    StoreFollowed(worldPosition_,
                  LoadFollowed(p->worldPosition_) + Rotate(rotation, scale * LoadFollowed(localPosition_)));
    Store(worldRotation_, Multiply(rotation, Load(localRotation_)));
    Store(worldScale_, scale * LoadFollowed(localScale_));
    worldVersion_ = std::max(localVersion_, p->worldVersion_);
  }
  worldStale_ = false;
}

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
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  bool wasActive = self.activeInHierarchy();

  std::unique_ptr<SceneObject> owned;
  if (SceneObject* oldParent = self.parent())
    owned = oldParent->DetachChild(&self);
  else if (self.scene())
    owned = self.scene()->DetachRoot(&self);
  if (!owned) return;

  if (newParent) {
    if (newParent->object().scene() != self.scene()) {
      // Moving across scenes keeps the component lists in step.
      Scene* from = self.scene();
      Scene* to = newParent->object().scene();
      std::vector<Component*> moved = owned->ComponentsInSubtree();
      if (from)
        for (Component* c : moved) from->Unregister(c);
      newParent->object().AdoptChild(std::move(owned));
      if (to)
        for (Component* c : moved) to->Register(c);
    } else {
      newParent->object().AdoptChild(std::move(owned));
    }
  } else if (self.scene()) {
    self.scene()->AdoptRoot(std::move(owned));
  }

  if (worldPositionStays) {
    SetRotation(worldRot);
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3(1);
    auto safe = [](float v) { return v == 0 ? 1e-12f : v; };
    SetLocalScale({worldScale.x / safe(ps.x), worldScale.y / safe(ps.y), worldScale.z / safe(ps.z)});
    SetPosition(worldPos);
  } else {
    localVersion_ = ++g_poseClock;
    Invalidate();
  }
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
