/*
 * Turns each raised pickup position into a screen point and shows the next pooled icon there. The
 * event reaches it only between OnEnable and OnDisable. The camera found in Awake is kept, and
 * looked up again when a pickup comes and the reference is empty.
 */
#include "feedback/pick_ups_system.h"

#include "feedback/screen_icon.h"
#include "runtime/assets/registry.h"
#include "runtime/core/log.h"

namespace game {

RT_REGISTER_COMPONENT(PickUpsSystem) {
  type.Field("finalCoinPos", &PickUpsSystem::finalCoinPos)
      .Field("allPickups", &PickUpsSystem::allPickups)
      .Field("currentPickUpIndex", &PickUpsSystem::currentPickUpIndex);
}

void PickUpsSystem::Awake() {
  if (PickUpsSystem* first = instance.get(); first && first != this) {
    rt::Destroy(this);
    return;
  }
  instance = this;
  mainCam = rt::Camera::main();
}

void PickUpsSystem::OnEnable() { OnTriggeringPickUp.Subscribe(this, &PickUpsSystem::SpawnMovingObject); }

void PickUpsSystem::OnDisable() { OnTriggeringPickUp.Unsubscribe(this, &PickUpsSystem::SpawnMovingObject); }

void PickUpsSystem::SpawnMovingObject(rt::Vec3 spawnPosition) {
  if (allPickups.empty()) {
    if (!reportedEmptyPool_)
      rt::Log::Error("PickUpsSystem on '" + object().Path() + "' has no icons in allPickups to show", &object());
    reportedEmptyPool_ = true;
    return;
  }
  // A camera made after the system still serves.
  if (!mainCam) mainCam = rt::Camera::main();
  if (!mainCam) {
    if (!reportedNoCamera_)
      rt::Log::Error("PickUpsSystem on '" + object().Path() + "' finds no main camera to place its icons",
                     &object());
    reportedNoCamera_ = true;
    return;
  }
  // The wrap comes when the next icon is needed, not right after the last one is used.
  if (currentPickUpIndex > static_cast<int>(allPickups.size()) - 1 || currentPickUpIndex < 0) currentPickUpIndex = 0;
  // An empty slot shows nothing but still uses up its turn. With three icons, the fourth pickup
  // takes index 0 again, even if that icon is still moving.
  if (rt::SceneObject* icon = allPickups[currentPickUpIndex].get()) {
    // Placed before it is switched on, so the icon does not appear first at the spot where it was
    // last hidden.
    PlaceIcon(*icon, mainCam->WorldToScreenPoint(spawnPosition));
    icon->SetActive(true);
  }
  ++currentPickUpIndex;
}

}  // namespace game
