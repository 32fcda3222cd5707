#pragma once
// The boot scene's component: empties the store on the very first run, starts analytics, loads the stored level.
#include "runtime/scene/component.h"

namespace game {

class init : public rt::Component {
 public:
  void Awake() override;

 private:
  void LoadData();
};

}  // namespace game
