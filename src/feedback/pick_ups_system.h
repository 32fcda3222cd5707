#pragma once
// The scene's pool of pickup icons: each collected pickup shows the next icon at its place on the screen.
#include <vector>

#include "runtime/camera/camera.h"
#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/events/event.h"
#include "runtime/scene/component.h"

namespace game {

class PickUpsSystem : public rt::Component {
 public:
  // The first live system keeps this; a later one destroys itself.
  static inline rt::Ref<PickUpsSystem> instance;
  // Raised with the world position of a pickup that is collected.
  static inline rt::Event<rt::Vec3> OnTriggeringPickUp;

  rt::Ref<rt::SceneObject> finalCoinPos;          // the interface point the icons fly to
  std::vector<rt::Ref<rt::SceneObject>> allPickups;  // the icons, used in turn; each starts switched off
  int currentPickUpIndex = 0;                      // the icon to use next

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  rt::Camera* mainCamera() const { return mainCam.get(); }

 private:
  void SpawnMovingObject(rt::Vec3 spawnPosition);

  rt::Ref<rt::Camera> mainCam;
  bool reportedEmptyPool_ = false;
  bool reportedNoCamera_ = false;
};

}  // namespace game
