#pragma once
// The bots' manager: the release list that the seat booking counts and the release launches.
#include <vector>

#include "runtime/core/ref.h"
#include "runtime/physics/rigid_body.h"
#include "runtime/scene/component.h"

class BotsManager : public rt::Component {
 public:
  static inline rt::Ref<BotsManager> instance;

  // The root body of every bot the release will launch, in release order.
  std::vector<rt::Ref<rt::RigidBody>> botsRigidbody;
  // Set at the first release; steering stops from then on.
  bool haveBotsRleased = false;

  void Awake() override;
};
