/*
 * Switches an animator on at start and plays the state named by the configured enum value; without
 * an animator it logs an error and stops there.
 */
#include "feedback/animation_activator.h"

#include "runtime/assets/registry.h"
#include "runtime/core/log.h"

namespace game {

RT_REGISTER_COMPONENT(AnimationActivator) {
  type.Field("animator", &AnimationActivator::animator).Field("animationState", &AnimationActivator::animationState);
}

std::string AnimationActivator::StateName(AnimationState state) {
  // The value is used as an index, so the names must keep the enum's order without gaps.
  const auto& names = rt::EnumNames<AnimationState>::names;
  auto i = static_cast<int>(state);
  if (i >= 0 && i < static_cast<int>(names.size())) return names[i];
  return std::to_string(i);
}

void AnimationActivator::Start() {
  rt::Animator* a = animator.get();
  if (!a) {
    rt::Log::Error("AnimationActivator on '" + object().Path() + "' has no animator to start", &object());
    return;
  }
  a->SetEnabled(true);
  a->Play(StateName(animationState));
}

}  // namespace game
