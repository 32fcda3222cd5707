#pragma once
// The slingshot's pull: a downward drag pulls the vehicle back, a strong release launches it.
#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/events/event.h"
#include "runtime/scene/component.h"

namespace game {

class PullObject : public rt::Component {
 public:
  static inline rt::Ref<PullObject> instance;
  // Raised once, when a release completes, with the pull amount of the last held frame.
  static inline rt::Event<float> OnReleasingSlingShot;

  // The vehicle's object that the drag poses.
  rt::Ref<rt::SceneObject> pullableObject;
  // The full-pull pose; read afresh at every use.
  rt::Ref<rt::SceneObject> targetObject;
  // Pull gained per pixel of downward drag in one frame.
  float sensitivity = 10;
  float oldInputYPos = 0;
  // The pull amount, 0 to 1.
  float t = 0;
  rt::Vec3 initialPos{0, 0, 0};
  rt::Quat initialRotation{1, 0, 0, 0};
  // Input is read only while set; the last seat's booking sets it.
  bool isPullable = false;
  bool isReleased = false;
  // Scaled seconds held since the last press.
  float pullElapsedTime = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void CalculatePosition();
  void ResetPosition();
  void CompleteRelease(float pullAtRelease);
};

}  // namespace game
