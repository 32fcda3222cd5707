/*
 * Moves the icon a share of the remaining way each frame, so it slows as it nears the goal and
 * needs a cut-off distance to finish. The goal's screen point is read anew every time, so a moving
 * goal is followed; without a goal the icon stays put.
 */
#include "feedback/coin.h"

#include "feedback/pick_ups_system.h"
#include "feedback/screen_icon.h"
#include "game/manager_lookup.h"
#include "runtime/assets/registry.h"
#include "runtime/loop/time.h"

namespace game {

GAME_REACHES_MANAGERS(Coin, PickUpsSystem);

namespace {
constexpr float kFlyRate = 5;         // share of the remaining way per second
constexpr float kArrivalDistance = 1;  // pixels
}  // namespace

RT_REGISTER_COMPONENT(Coin) { type.Field("finalPosition", &Coin::finalPosition); }

void Coin::OnEnable() {
  if (auto* system = FindManager<PickUpsSystem>(*this)) finalPosition = system->finalCoinPos;
}

void Coin::Update() {
  rt::SceneObject* goal = finalPosition.get();
  if (!goal) return;
  const rt::Vec3 from = transform().position();
  const rt::Vec3 to = IconScreenPosition(*goal);
  // The clamp stops a frame longer than 0.2 s from overshooting; at 0.02 s the share is 5 * 0.02 =
  // 0.1.
  const rt::Vec3 now = from + (to - from) * rt::Clamp01(kFlyRate * rt::Time::deltaTime());
  PlaceIcon(object(), now);
  if (glm::distance(now, to) < kArrivalDistance) object().SetActive(false);
}

}  // namespace game
