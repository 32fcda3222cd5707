#pragma once
// The base of the interface components: while any of them lives, the UI system is stepped by the engine.
#include "runtime/scene/component.h"

namespace rt {

class UIBehaviour : public Component {
 public:
  UIBehaviour() = default;
  UIBehaviour(const UIBehaviour& other) : Component(other) {}
  void Awake() override;
  void OnDestroy() override;

 private:
  bool retained_ = false;
};

}  // namespace rt
