#pragma once
// Ties the slingshot's rope ends to the vehicle's hooks and cuts them at the release.
#include <vector>

#include "runtime/core/ref.h"
#include "runtime/rope/rope_collider.h"
#include "runtime/scene/component.h"

namespace game {

class SlingshotManager : public rt::Component {
 public:
  static inline rt::Ref<SlingshotManager> instance;

  // One per rope end; entries 0 and 1 also carry the back rope.
  std::vector<rt::Ref<rt::RopeCollider>> tetherCollider;
  // The rope solver's object.
  rt::Ref<rt::SceneObject> tetherSolver;
  rt::Ref<rt::SceneObject> backRopeStart;
  rt::Ref<rt::SceneObject> backRopeEnd;

  void Awake() override;
  void Start() override;

  void AttachRopesToVehicle();
  void CuttOffRopes();

 private:
  void DisableTetherSolver();
};

}  // namespace game
