#pragma once
// Starts an animator in a chosen named state on its first frame (a seated bot's talk, a worker's typing).
#include <string>
#include <vector>

#include "runtime/animation/animator.h"
#include "runtime/assets/field_codec.h"
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace game {

class AnimationActivator : public rt::Component {
 public:
  // The value's name is the animator state it plays.
  enum class AnimationState {
    Idle = 0,
    Walking = 1,
    Running = 2,
    Sitting = 3,
    SittingIdle = 4,
    Talking = 5,
    SittingTalking = 6,
    Typing = 7,
  };

  rt::Ref<rt::Animator> animator;
  AnimationState animationState = AnimationState::Idle;

  void Start() override;

  // The state name of `state`; a value without a name reads as its decimal digits.
  static std::string StateName(AnimationState state);
};

}  // namespace game

template <>
struct rt::EnumNames<game::AnimationActivator::AnimationState> {
  static inline const std::vector<std::string> names{"Idle",        "Walking", "Running",        "Sitting",
                                                     "SittingIdle", "Talking", "SittingTalking", "Typing"};
};
