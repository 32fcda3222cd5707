#pragma once
// A glass pane: the vehicle passing through shatters it; the pieces fly forward, spin, and turn solid 0.5 s later.
#include <vector>

#include "runtime/core/ref.h"
#include "runtime/physics/box_collider.h"
#include "runtime/physics/rigid_body.h"
#include "runtime/scene/component.h"

namespace game {

class BreakableGlass : public rt::Component {
 public:
  static constexpr int kDefaultPieceSlots = 30;

  rt::Ref<rt::SceneObject> target;                   // the shattered glass, inactive until the pane breaks
  std::vector<rt::Ref<rt::RigidBody>> rbs;           // the pieces
  std::vector<rt::Ref<rt::BoxCollider>> boxColliders = std::vector<rt::Ref<rt::BoxCollider>>(kDefaultPieceSlots);

  void Awake() override;
  void OnTriggerEnter(rt::Collider& other) override;

 private:
  void EnableBrokenGlassPiecesCollisions();
};

}  // namespace game
