/*
 * Switches the speed effect's object on and off for callers that reach it through the static
 * instance set in Awake; with no particle object assigned, both calls do nothing.
 */
#include "launch/fast_fx.h"

#include "runtime/assets/registry.h"

namespace game {

RT_REGISTER_COMPONENT(FastFX) {
  type.Field("fastFxParticles", &FastFX::fastFxParticles)
      .Operation("EnableFx", &FastFX::EnableFx)
      .Operation("DisableFx", &FastFX::DisableFx);
}

void FastFX::Awake() { instance = this; }

void FastFX::EnableFx() {
  if (auto* fx = fastFxParticles.get()) fx->SetActive(true);
}

void FastFX::DisableFx() {
  if (auto* fx = fastFxParticles.get()) fx->SetActive(false);
}

}  // namespace game
