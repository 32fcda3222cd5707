#pragma once
// An interface toggle between steering every frame and every fixed physics step, kept under "UpdateState".
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"
#include "runtime/ui/text.h"

namespace game {

class MovementUpdateMethodToggler : public rt::Component {
 public:
  rt::Ref<rt::Text> stateText;

  void Start() override;
  void ToggleMovementUpdateMethod();

  bool normalUpdate() const { return updateOverNormalUpdate; }

  static constexpr const char* kKey = "UpdateState";
  static constexpr const char* kNormalLabel = "Nrml Updt Enbd";
  static constexpr const char* kFixedLabel = "Fxd Updt Enbd";

 private:
  void Apply(bool normal);
  void Show(bool normal);

  bool updateOverNormalUpdate = true;
};

}  // namespace game
