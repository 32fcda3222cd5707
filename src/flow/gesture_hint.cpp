/*
 * Shows the hint on request and hides it at the slingshot's release, which it hears only while
 * enabled.
 */
#include "flow/gesture_hint.h"

#include "launch/pull_object.h"
#include "runtime/assets/registry.h"
#include "runtime/core/log.h"

namespace game {

void GestureHint::OnEnable() { PullObject::OnReleasingSlingShot.Subscribe(this, &GestureHint::Released); }

void GestureHint::OnDisable() { PullObject::OnReleasingSlingShot.Unsubscribe(this, &GestureHint::Released); }

void GestureHint::ShowHint() {
  if (!hint) {
    rt::Log::Warning("GestureHint has no hint to show", &object());
    return;
  }
  hint->SetActive(true);
}

// Says nothing when the hint is missing; ShowHint is the one that warns.
void GestureHint::HideHint() {
  if (hint) hint->SetActive(false);
}

// The pull amount is ignored: a release of any strength ends the hint.
void GestureHint::Released(float) { HideHint(); }

RT_REGISTER_COMPONENT(GestureHint) {
  type.Field("hint", &GestureHint::hint)
      .Operation("ShowHint", &GestureHint::ShowHint)
      .Operation("HideHint", &GestureHint::HideHint);
}

}  // namespace game
