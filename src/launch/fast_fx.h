#pragma once
// The speed effect shown while the vehicle boosts.
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace game {

class FastFX : public rt::Component {
 public:
  static inline rt::Ref<FastFX> instance;

  rt::Ref<rt::SceneObject> fastFxParticles;

  void Awake() override;
  void EnableFx();
  void DisableFx();
};

}  // namespace game
