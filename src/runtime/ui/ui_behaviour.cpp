/*
 * Retains the UI at most once per component, even if Awake or OnDestroy runs twice.
 */
#include "runtime/ui/ui_behaviour.h"

#include "runtime/ui/ui_system.h"

namespace rt {

void UIBehaviour::Awake() {
  if (retained_) return;
  retained_ = true;
  UI::Retain();
}

void UIBehaviour::OnDestroy() {
  if (!retained_) return;
  retained_ = false;
  UI::Release();
}

}  // namespace rt
