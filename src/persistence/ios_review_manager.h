#pragma once
// The iOS counterpart of the review prompt; its request does nothing on this platform.
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace game {

class IOSReviewManager : public rt::Component {
 public:
  static inline rt::Ref<IOSReviewManager> instance;

  void Awake() override;
  void RequestReviewOnIOS();
};

}  // namespace game
