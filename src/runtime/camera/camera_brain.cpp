#include "runtime/camera/camera_brain.h"

#include <vector>

#include "runtime/assets/registry.h"
#include "runtime/camera/camera.h"
#include "runtime/loop/engine.h"
#include "runtime/loop/engine_state.h"
#include "runtime/loop/engine_systems.h"
#include "runtime/loop/time.h"

namespace rt {

namespace {

// The engine's camera brain system: steps every brain switched on, in the order they were switched on.
class BrainStepper : public EngineSystem {
 public:
  SystemOrder order() const override { return SystemOrder::CameraBrain; }
  void LateWork(float dt) override;
};

}  // namespace

struct CameraBrainState {
  std::vector<CameraBrain*> switchedOn;  // a brain leaves the list when switched off or destroyed
  BrainStepper stepper;
};

void MakePart(StatePart<CameraBrainState>& part) { part = NewPart<CameraBrainState>(); }

EngineSystem& CameraBrainSystem(EngineState& state) { return state.cameraBrains->stepper; }

namespace {

std::vector<CameraBrain*>& SwitchedOn() { return EngineState::Current().cameraBrains->switchedOn; }

void BrainStepper::LateWork(float dt) {
  // By place, so a brain switched on or off by another's step cannot leave the walk pointing nowhere.
  const std::vector<CameraBrain*>& brains = SwitchedOn();
  for (size_t i = 0; i < brains.size(); ++i) brains[i]->ManualUpdate(dt);
}

}  // namespace

CameraBrain::CameraBrain(const CameraBrain& other)
    : Component(other), defaultBlendTime(other.defaultBlendTime), defaultBlendStyle(other.defaultBlendStyle) {}

CameraBrain::~CameraBrain() {
  if (switchedOn_)
    if (EngineState* state = EngineState::Running()) std::erase(state->cameraBrains->switchedOn, this);
}

void CameraBrain::OnEnable() {
  if (switchedOn_) return;
  SwitchedOn().push_back(this);
  switchedOn_ = true;
}

void CameraBrain::OnDisable() {
  if (!switchedOn_) return;
  std::erase(SwitchedOn(), this);
  switchedOn_ = false;
}

float CameraBrain::BlendWeight(float t) const {
  t = Clamp01(t);
  if (defaultBlendStyle == CameraBlendStyle::Linear) return t;
  // Smoothstep eases both ends: t 0.25 gives 0.156, t 0.5 gives 0.5.
  return t * t * (3.f - 2.f * t);
}

void CameraBrain::ManualUpdate(float dt) {
  // One walk: every camera is stamped for a change of priority before it is ranked, and its update reads no stamp.
  VirtualCamera* best = nullptr;
  const std::int64_t frame = Time::frameCount();
  for (const Ref<VirtualCamera>& live : VirtualCamera::Live()) {
    VirtualCamera* camera = live.get();
    camera->NoticePriorityChange();
    if (!camera->isActiveAndEnabled()) continue;
    camera->UpdateCameraState(dt, frame);
    if (!best || VirtualCamera::Outranks(*camera, *best)) best = camera;
  }

  if (!best) {
    // Nothing to show: the camera keeps its own pose.
    live_.reset();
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
      blendDuration_ = defaultBlendTime;
    }
    blending_ = blend;
    live_ = Ref<VirtualCamera>(best);
  }
  hadLive_ = true;

  CameraPose pose = best->State();
  if (blending_) {
    blendElapsed_ += dt;
    if (VirtualCamera* from = blendFrom_.get(); from && from->isActiveAndEnabled()) blendFromPose_ = from->State();
    pose = BlendPoses(blendFromPose_, pose, BlendWeight(blendElapsed_ / blendDuration_));
    if (blendElapsed_ >= blendDuration_) blending_ = false;
  }
  Show(pose);
}

void CameraBrain::Show(const CameraPose& pose) {
  output_ = pose;
  transform().SetPositionAndRotation(pose.position, pose.rotation);
  if (Camera* camera = object().GetComponent<Camera>()) camera->fieldOfView = pose.fieldOfView;
}

RT_REGISTER_COMPONENT(CameraBrain) {
  type.Field("defaultBlendTime", &CameraBrain::defaultBlendTime)
      .Field("defaultBlendStyle", &CameraBrain::defaultBlendStyle);
}

}  // namespace rt
