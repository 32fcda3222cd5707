#pragma once
// Shakes the view of the virtual camera it sits on: the boost shake (an impulse and a field-of-view kick), its
// stop, and a strong shake that also nudges the camera back and up for good.
#include "runtime/animation/animator.h"
#include "runtime/camera/impulse_source.h"
#include "runtime/camera/virtual_camera.h"
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace game {

class ShakeOpticCam : public rt::Component {
 public:
  static inline rt::Ref<ShakeOpticCam> instance;

  rt::Ref<rt::ImpulseSource> impulseSource;
  rt::Ref<rt::Animator> animator;  // plays "ShakeCamFOV" and "ShakeCamFOV2"; switched off at the destination
  float shakeStrength = 10;        // the force callers pass for the boost shake

  void Awake() override;

  // The boost shake: the impulse source is switched on and fires; the camera animation plays when enabled.
  void ShakeOpticCamera(float shakeStrength);
  void StopShakingOpticCamera();
  // One impulse; how long it lasts is the impulse source's own setting, so `shakeDuration` is not used.
  void ShakeCamera(float shakeStrength, float shakeDuration);
  // Each call moves the follow offset by (0, 0.5, -1) and the tracked point 0.5 up, never restored.
  void ShakeCamera(float shakeStrength);

  bool isAnimationEnabled() const { return isAnimationEnabled_; }
  void SetAnimationEnabled(bool enabled) { isAnimationEnabled_ = enabled; }

 private:
  void Generate(float force);
  void PlayAnimation(const char* state);

  rt::Ref<rt::VirtualCamera> virtualCamera;
  bool isAnimationEnabled_ = true;
};

}  // namespace game
