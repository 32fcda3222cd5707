#include "runtime/camera/virtual_camera.h"

#include <algorithm>
#include <cmath>

#include "runtime/animation/animator.h"
#include "runtime/assets/registry.h"
#include "runtime/camera/impulse_listener.h"
#include "runtime/core/same_bits.h"
#include "runtime/loop/engine_state.h"
#include "runtime/loop/time.h"

namespace rt {

struct VirtualCameraState {
  std::vector<Ref<VirtualCamera>> cameras;
  std::uint64_t stamps = 0;  // the last stamp given
};

void MakePart(StatePart<VirtualCameraState>& part) { part = NewPart<VirtualCameraState>(); }

namespace {
std::vector<Ref<VirtualCamera>>& Cameras() { return EngineState::Current().virtualCameras->cameras; }

std::uint64_t NextStamp() { return ++EngineState::Current().virtualCameras->stamps; }

// The share of the remaining gap closed in `dt` when `seconds` close 99% of it.
float DampFraction(float seconds, float dt) {
  if (seconds <= 0) return 1.f;
  constexpr float kLogResidual = 4.60517f;  // -ln(0.01)
  // When dt equals seconds this is 1 - e^-4.605 = 0.99. Being exponential, two half steps toward a
  // still target close as much as one whole step, so damping does not depend on frame rate.
  return 1.f - std::exp(-kLogResidual * dt / seconds);
}
}  // namespace

void VirtualCamera::Awake() {
  Cameras().push_back(Ref<VirtualCamera>(this));
  seenPriority_ = priority;
}

void VirtualCamera::OnEnable() {
  snap_ = true;
  Stamp();
}

void VirtualCamera::OnDestroy() {
  std::erase_if(Cameras(), [this](const Ref<VirtualCamera>& r) { return !r || r.get() == this; });
}

void VirtualCamera::Stamp() {
  stamp_ = NextStamp();
  // Stored with the stamp so that one change is stamped only once.
  seenPriority_ = priority;
}

const std::vector<Ref<VirtualCamera>>& VirtualCamera::Live() {
  auto& list = Cameras();
  std::erase_if(list, [](const Ref<VirtualCamera>& r) { return !r || r->destroyed(); });
  return list;
}

std::vector<VirtualCamera*> VirtualCamera::All() {
  const auto& list = Live();
  std::vector<VirtualCamera*> out;
  out.reserve(list.size());
  for (auto& r : list) out.push_back(r.get());
  return out;
}

float VirtualCamera::Damped(int stage, float seconds, float dt) {
  Damp& d = damps_[stage];
  // Exact comparison is enough: any difference merely recomputes, and a steady frame time spares
  // the exponential.
  if (d.seconds != seconds || d.dt != dt) d = {seconds, dt, DampFraction(seconds, dt)};
  return d.fraction;
}

bool VirtualCamera::Outranks(const VirtualCamera& a, const VirtualCamera& b) {
  if (a.priority != b.priority) return a.priority > b.priority;
  return a.stamp_ > b.stamp_;
}

bool VirtualCamera::ReadsAsKept(const SceneObject* followTarget, const SceneObject* aimTarget, const Vec3& followAt,
                                const Vec3& aimAt, float dt) const {
  // A target that is gone since is not the same as none.
  if (kept_.followSeen != followTarget || kept_.lookAtSeen != aimTarget || kept_.follow.get() != followTarget ||
      kept_.lookAt.get() != aimTarget)
    return false;
  if (!followTarget && !aimTarget) return true;  // without targets the update reads nothing else
  return SameBits(kept_.followAt, followAt) && SameBits(kept_.lookAtAt, aimAt) &&
         SameBits(kept_.followOffset, followOffset) && SameBits(kept_.trackedObjectOffset, trackedObjectOffset) &&
         SameBits(kept_.damping, damping) && SameBits(kept_.aimDamping, aimDamping) && SameBits(kept_.dt, dt);
}

void VirtualCamera::UpdateCameraState(float dt) { UpdateCameraState(dt, Time::frameCount()); }

void VirtualCamera::Advance(float dt, std::int64_t frame) {
  updatedFrame_ = frame;
  Transform& t = transform();
  SceneObject* followTarget = follow.get();
  SceneObject* aimTarget = lookAt.get();
  const Vec3 followAt = followTarget ? followTarget->transform.position() : Vec3(0, 0, 0);
  const Vec3 aimAt = aimTarget ? aimTarget->transform.position() : Vec3(0, 0, 0);
  // Once a write left the local pose bit for bit as it was, the next gives the same again until the camera, an
  // ancestor or the hierarchy changes, or the update reads anything else (its targets moved, its settings or the
  // frame time changed), so it is not made: a still camera on a still target, or one without targets.
  // A camera with targets snaps to them on its first update instead.
  if (kept_.valid && (!snap_ || (!followTarget && !aimTarget)) && kept_.version == t.version() &&
      kept_.parentChanges == SceneObject::parentChanges() &&
      ReadsAsKept(followTarget, aimTarget, followAt, aimAt, dt)) {
    snap_ = false;
    return;
  }
  const Vec3 localBefore = t.localPosition();
  const Quat localRotationBefore = t.localRotation();
  Vec3 position = t.position();
  if (followTarget) {
    Vec3 desired = followAt + followOffset;
    if (snap_) {
      position = desired;
    } else {
      for (int i = 0; i < 3; ++i) position[i] += (desired[i] - position[i]) * Damped(i, damping[i], dt);
    }
  }
  Quat rotation = t.rotation();
  if (aimTarget) {
    Vec3 toAim = aimAt + trackedObjectOffset - position;
    if (glm::length(toAim) > 1e-5f) {
      Quat desired = LookRotation(toAim);
      rotation = snap_ ? desired : Slerp(rotation, desired, Damped(3, aimDamping, dt));
    }
  }
  t.SetPositionAndRotation(position, rotation);
  snap_ = false;
  kept_.valid = SameBits(t.localPosition(), localBefore) && SameBits(t.localRotation(), localRotationBefore);
  if (!kept_.valid) return;
  kept_.version = t.version();
  kept_.parentChanges = SceneObject::parentChanges();
  if (kept_.follow.get() != followTarget) kept_.follow = Ref<SceneObject>(followTarget);
  if (kept_.lookAt.get() != aimTarget) kept_.lookAt = Ref<SceneObject>(aimTarget);
  kept_.followSeen = followTarget;
  kept_.lookAtSeen = aimTarget;
  kept_.followAt = followAt;
  kept_.lookAtAt = aimAt;
  kept_.followOffset = followOffset;
  kept_.trackedObjectOffset = trackedObjectOffset;
  kept_.damping = damping;
  kept_.aimDamping = aimDamping;
  kept_.dt = dt;
}

CameraPose VirtualCamera::BasePose() const {
  float lens = fieldOfView;
  // An animator on the camera kicks the lens by its animated "fieldOfView" value (degrees).
  if (const Animator* animator = object().GetComponent<Animator>()) lens += animator->GetValue("fieldOfView", 0.f);
  return {transform().position(), transform().rotation(), lens};
}

CameraPose VirtualCamera::State() const {
  CameraPose pose = BasePose();
  // With several listeners, each one samples at the position already shifted by those before it.
  for (const auto& c : object().components())
    if (auto* listener = ComponentCast<ImpulseListener>(c.get()); listener && listener->isActiveAndEnabled())
      pose.position += listener->Displacement(pose.position, Time::time());
  return pose;
}

RT_REGISTER_COMPONENT(VirtualCamera) {
  type.Field("priority", &VirtualCamera::priority)
      .Field("follow", &VirtualCamera::follow)
      .Field("lookAt", &VirtualCamera::lookAt)
      .Field("followOffset", &VirtualCamera::followOffset)
      .Field("trackedObjectOffset", &VirtualCamera::trackedObjectOffset)
      .Field("damping", &VirtualCamera::damping)
      .Field("aimDamping", &VirtualCamera::aimDamping)
      .Field("fieldOfView", &VirtualCamera::fieldOfView);
}

}  // namespace rt
