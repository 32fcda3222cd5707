/*
 * Drives the object's transform and field of view from the virtual camera that outranks the other
 * active ones. Each update refreshes those cameras, picks the best, starts a blend or a cut when
 * the choice changes, and writes the resulting pose. The last pose shown is kept in output_, which
 * is where a new blend starts.
 */
#include "runtime/camera/camera_brain.h"

#include "runtime/assets/registry.h"
#include "runtime/camera/camera.h"

namespace rt {

// Only the settings are copied; stepper_ must point at the new object, not at the one copied.
CameraBrain::CameraBrain(const CameraBrain& other)
    : Component(other), defaultBlendTime(other.defaultBlendTime), defaultBlendStyle(other.defaultBlendStyle),
      stepper_(this) {}

CameraBrain::~CameraBrain() {
  if (registered_ && Engine::HasCurrent()) Engine::Current().RemoveSystem(&stepper_);
}

void CameraBrain::OnEnable() {
  if (registered_) return;
  Engine::Current().AddSystem(&stepper_);
  registered_ = true;
}

void CameraBrain::OnDisable() {
  if (!registered_) return;
  Engine::Current().RemoveSystem(&stepper_);
  registered_ = false;
}

float CameraBrain::BlendWeight(float t) const {
  t = Clamp01(t);
  if (defaultBlendStyle == CameraBlendStyle::Linear) return t;
  // Smoothstep eases both ends: t 0.25 gives 0.156, t 0.5 gives 0.5.
  return t * t * (3.f - 2.f * t);
}

void CameraBrain::ManualUpdate(float dt) {
  VirtualCamera::NoticePriorityChanges();
  VirtualCamera* best = nullptr;
  for (const Ref<VirtualCamera>& live : VirtualCamera::Live()) {
    VirtualCamera* camera = live.get();
    if (!camera->isActiveAndEnabled()) continue;
    // Losing cameras are updated too, so an outgoing one keeps moving while it is blended from.
    camera->UpdateCameraState(dt);
    if (!best || VirtualCamera::Outranks(*camera, *best)) best = camera;
  }

  if (!best) {
    // Nothing to show: the camera keeps its own pose.
    live_.reset();
    // With hadLive_ cleared, the next camera to appear cuts in instead of blending.
    hadLive_ = blending_ = false;
    output_ = {transform().position(), transform().rotation(), output_.fieldOfView};
    if (Camera* camera = object().GetComponent<Camera>()) output_.fieldOfView = camera->fieldOfView;
    return;
  }

  if (best != live_.get()) {
    const bool blend = hadLive_ && defaultBlendStyle != CameraBlendStyle::Cut && defaultBlendTime > 0;
    if (blend) {
      // An interrupted blend goes on from the view as it is now.
      blendFrom_ = blending_ ? Ref<VirtualCamera>() : live_;
      blendFromPose_ = output_;
      blendElapsed_ = 0;
      // Fixed for this blend, so a later change to defaultBlendTime affects only the next; the
      // test above keeps it over zero.
      blendDuration_ = defaultBlendTime;
    }
    blending_ = blend;
    live_ = Ref<VirtualCamera>(best);
  }
  hadLive_ = true;

  CameraPose pose = best->State();
  if (blending_) {
    blendElapsed_ += dt;
    // Once the outgoing camera is gone or disabled, its last pose stays as the start point.
    if (VirtualCamera* from = blendFrom_.get(); from && from->isActiveAndEnabled()) blendFromPose_ = from->State();
    pose = BlendPoses(blendFromPose_, pose, BlendWeight(blendElapsed_ / blendDuration_));
    if (blendElapsed_ >= blendDuration_) blending_ = false;
  }
  Show(pose);
}

void CameraBrain::Show(const CameraPose& pose) {
  output_ = pose;
  transform().SetPosition(pose.position);
  transform().SetRotation(pose.rotation);
  if (Camera* camera = object().GetComponent<Camera>()) camera->fieldOfView = pose.fieldOfView;
}

RT_REGISTER_COMPONENT(CameraBrain) {
  type.Field("defaultBlendTime", &CameraBrain::defaultBlendTime)
      .Field("defaultBlendStyle", &CameraBrain::defaultBlendStyle);
}

}  // namespace rt
