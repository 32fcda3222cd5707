/*
 * Swaps an intact pane for its shattered pieces when the vehicle enters. Awake pairs each piece's
 * rigid body with its box collider by index, the trigger pushes and spins the bodies, and a
 * delayed call makes the paired colliders solid.
 */
#include "launch/breakable_glass.h"

#include <string>

#include "feedback/audio_manager.h"
#include "game/manager_lookup.h"
#include "runtime/assets/registry.h"
#include "runtime/audio/haptics.h"
#include "runtime/core/log.h"
#include "runtime/core/random.h"

namespace game {

GAME_REACHES_MANAGERS(BreakableGlass, AudioManager);

RT_REGISTER_COMPONENT(BreakableGlass) {
  type.Field("target", &BreakableGlass::target)
      .Field("rbs", &BreakableGlass::rbs)
      .Field("boxColliders", &BreakableGlass::boxColliders);
}

void BreakableGlass::Awake() {
  for (size_t i = 0; i < rbs.size(); ++i) {
    // With 32 pieces and 30 slots, pieces 0 to 29 are paired and the loop stops at index 30 with
    // one warning.
    if (i >= boxColliders.size()) {
      // More pieces than slots: the extra pieces would never turn solid, so say so instead of writing past the end.
      rt::Log::Warning("BreakableGlass has " + std::to_string(rbs.size()) + " pieces but only " +
                           std::to_string(boxColliders.size()) + " collider slots; the rest stay as they are",
                       &object());
      return;
    }
    rt::RigidBody* piece = rbs[i].get();
    // A null piece clears its slot, so indexes stay aligned with rbs and the later pass skips it.
    boxColliders[i] = piece ? piece->object().GetComponent<rt::BoxCollider>() : nullptr;
  }
}

void BreakableGlass::OnTriggerEnter(rt::Collider& other) {
  if (!other.object().CompareTag("Vehicle")) return;
  object().SetActive(false);
  if (auto* shattered = target.get()) shattered->SetActive(true);
  if (auto* audio = FindManager<AudioManager>(*this)) audio->PlayAudio(AudioCue::glass);
  rt::Haptics::Play(rt::Haptics::Kind::HeavyImpact);
  for (auto& ref : rbs) {
    rt::RigidBody* piece = ref.get();
    if (!piece) continue;
    int push = rt::Random::Range(15, 25);
    piece->AddForce(rt::Vec3(0, 0, 1) * static_cast<float>(push), rt::ForceMode::Force);
    // Each axis draws its own factor from 0 to 1, so pieces spin differently, with at most 30 of
    // torque per axis.
    float a = rt::Random::Range(0.f, 1.f);
    float b = rt::Random::Range(0.f, 1.f);
    float c = rt::Random::Range(0.f, 1.f);
    piece->AddTorque(rt::Vec3(a * 30, b * 30, c * 30), rt::ForceMode::Force);
  }
  // Runs although the pane's own object is hidden by now.
  Invoke(&BreakableGlass::EnableBrokenGlassPiecesCollisions, 0.5f);
}

void BreakableGlass::EnableBrokenGlassPiecesCollisions() {
  for (auto& ref : boxColliders) {
    rt::BoxCollider* collider = ref.get();
    // Slots stay null when there are fewer pieces than slots, or a piece has no box collider.
    if (!collider) continue;
    collider->SetTrigger(false);
    collider->SetEnabled(true);
  }
}

}  // namespace game
