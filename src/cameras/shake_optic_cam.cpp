/*
 * Turns shake requests into an impulse and, for some of them, an animator state. Generate and
 * PlayAnimation are the shared last steps: a missing impulse source is logged once, a missing
 * animator is passed over silently. Stopping disables the source, and of the shakes only
 * ShakeOpticCamera enables it again.
 */
#include "cameras/shake_optic_cam.h"

#include "runtime/assets/registry.h"
#include "runtime/core/log.h"

namespace game {

void ShakeOpticCam::Awake() {
  instance = this;
  virtualCamera = object().GetComponent<rt::VirtualCamera>();
}

void ShakeOpticCam::Generate(float force) {
  if (!impulseSource) {
    rt::Log::WarningOnce("ShakeOpticCam: impulseSource is not set", &object());
    return;
  }
  impulseSource->GenerateImpulse(force);
}

void ShakeOpticCam::PlayAnimation(const char* state) {
  if (animator) animator->Play(state);
}

void ShakeOpticCam::ShakeOpticCamera(float strength) {
  if (isAnimationEnabled_) PlayAnimation("ShakeCamFOV2");
  // Must come before Generate, because an earlier StopShakingOpticCamera leaves the source
  // switched off.
  if (impulseSource) impulseSource->SetEnabled(true);
  Generate(strength);
}

void ShakeOpticCam::StopShakingOpticCamera() {
  if (impulseSource) impulseSource->SetEnabled(false);
}

void ShakeOpticCam::ShakeCamera(float strength, float /*shakeDuration*/) { Generate(strength); }

void ShakeOpticCam::ShakeCamera(float strength) {
  if (rt::VirtualCamera* camera = virtualCamera.get()) {
    // The offsets add up: two calls move the follow offset by (0, 1, -2) and the tracked point up
    // by 1.
    camera->followOffset += rt::Vec3(0, 0.5f, -1);
    camera->trackedObjectOffset.y += 0.5f;
  } else {
    rt::Log::WarningOnce("ShakeOpticCam: no virtual camera on its object to nudge", &object());
  }
  Generate(strength);
  PlayAnimation("ShakeCamFOV");
}

RT_REGISTER_COMPONENT(ShakeOpticCam) {
  type.Field("impulseSource", &ShakeOpticCam::impulseSource)
      .Field("animator", &ShakeOpticCam::animator)
      .Field("shakeStrength", &ShakeOpticCam::shakeStrength)
      .Property("isAnimationEnabled", &ShakeOpticCam::isAnimationEnabled, &ShakeOpticCam::SetAnimationEnabled)
      .Operation("StopShakingOpticCamera", &ShakeOpticCam::StopShakingOpticCamera);
}

}  // namespace game
