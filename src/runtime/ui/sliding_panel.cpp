/*
 * Each late update turns the animator's slide value into the offset of the object's rectangle.
 */
#include "runtime/ui/sliding_panel.h"

#include "runtime/animation/animator.h"
#include "runtime/assets/registry.h"
#include "runtime/ui/ui_rect.h"

namespace rt {

void SlidingPanel::LateUpdate() {
  auto* rect = object().GetComponent<UIRect>();
  auto* animator = object().GetComponent<Animator>();
  if (!rect) return;
  float shown = animator && animator->isActiveAndEnabled() ? Clamp01(animator->GetValue("panelSlide", 0)) : 0.f;
  // With the default offsets, 0.25 gives y = -1400 + 1400 * 0.25 = -1050; without an active
  // animator the panel stays hidden.
  rect->SetOffset(hiddenOffset + (shownOffset - hiddenOffset) * shown);
}

RT_REGISTER_COMPONENT(SlidingPanel) {
  type.Field("hiddenOffset", &SlidingPanel::hiddenOffset).Field("shownOffset", &SlidingPanel::shownOffset);
}

}  // namespace rt
