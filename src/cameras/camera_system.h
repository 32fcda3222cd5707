#pragma once
// The level's camera rig: the in-air camera, a spare bot camera, and one camera per released bot, over which the
// view cycles. The view is steered only by priorities, by switching camera objects on, and by targets. While the
// rig is on, no live camera sees what it frames through scenery.
#include <vector>

#include "cameras/camera_clearance.h"

#include "runtime/camera/virtual_camera.h"
#include "runtime/core/ref.h"
#include "runtime/loop/sequence.h"
#include "runtime/scene/component.h"

namespace game {

class CameraSystem : public rt::Component {
 public:
  static inline rt::Ref<CameraSystem> instance;

  rt::Ref<rt::VirtualCamera> boat_in_the_air_Cam;  // raised at the slingshot release
  rt::Ref<rt::VirtualCamera> bots_Cam;
  std::vector<rt::Ref<rt::VirtualCamera>> opticVirtualCameras;  // camera i follows tracked bot i

  ~CameraSystem() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Camera i follows and looks at `bot`; its priority and activity stay as they are.
  void SubscribeVirtualCameraToBot(rt::SceneObject* bot, int i);
  void SubscribeVirtualCameraToBot(rt::Transform& bot, int i) { SubscribeVirtualCameraToBot(&bot.object(), i); }
  // The camera cycle over cameras 0 to numberOfBots - 1: ten passes, each camera live for 2 s in turn, every
  // turn one priority above the last; camera 0 is left on top. Start it on this component.
  rt::Sequence LoopCameras(int numberOfBots);
  void EnableBotsCamera(rt::SceneObject* bot);

 private:
  rt::VirtualCamera* Optic(int i);  // null, with the one warning, when there is no such camera
  void WarnNoCamera(int i);  // more bots than cameras is told once per scene

  CameraClearance clearance_;
};

}  // namespace game
