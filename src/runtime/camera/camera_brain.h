#pragma once
// Sits on the main camera: each frame, in late work, it updates the active virtual cameras, shows the one with the
// highest priority and blends to a new live camera over a set time. The pose it writes to its object (and the
// field of view it writes to the object's Camera) is what the frame is drawn from.
#include "runtime/assets/field_codec.h"
#include "runtime/camera/camera_pose.h"
#include "runtime/camera/virtual_camera.h"
#include "runtime/scene/component.h"

namespace rt {

enum class CameraBlendStyle { Cut, EaseInOut, Linear };

class CameraBrain : public Component {
 public:
  float defaultBlendTime = 1.f;  // seconds of scaled time
  CameraBlendStyle defaultBlendStyle = CameraBlendStyle::EaseInOut;

  CameraBrain() = default;
  CameraBrain(const CameraBrain& other);
  ~CameraBrain() override;

  void OnEnable() override;
  void OnDisable() override;

  // One step of `dt` seconds; the engine's late work calls it while the brain is switched on.
  void ManualUpdate(float dt);

  // The live camera (the one blended to while blending); null when no virtual camera is active.
  VirtualCamera* activeVirtualCamera() const { return live_.get(); }
  bool isBlending() const { return blending_; }
  // The pose shown this frame.
  const CameraPose& output() const { return output_; }

 private:
  float BlendWeight(float t) const;
  void Show(const CameraPose& pose);

  bool switchedOn_ = false;  // in the engine's list of brains it steps
  Ref<VirtualCamera> live_;
  bool hadLive_ = false;
  bool blending_ = false;
  Ref<VirtualCamera> blendFrom_;  // empty once the blend starts from a frozen view
  CameraPose blendFromPose_;
  float blendElapsed_ = 0;
  float blendDuration_ = 0;
  CameraPose output_;
};

}  // namespace rt

template <>
struct rt::EnumNames<rt::CameraBlendStyle> {
  static inline const std::vector<std::string> names{"Cut", "EaseInOut", "Linear"};
};
