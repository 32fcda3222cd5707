#pragma once
// The destination zone: normal gravity and time again, and the vehicle is told to let its body fall.
#include "runtime/events/event.h"
#include "runtime/scene/component.h"

namespace game {

class DestinationTrigger : public rt::Component {
 public:
  // Raised at every entry of the vehicle into any destination zone.
  static inline rt::Event<> OnTriggeringDestinationTrigger;

  bool isAudioEnabled = true;  // plays the arrival cue; set in the scene

  void OnTriggerEnter(rt::Collider& other) override;
};

}  // namespace game
