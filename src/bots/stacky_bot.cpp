/*
 * Carries a waiting bot from its platform to a seat in the vehicle. StackBot hangs the bot under
 * the booked seat, adds its body to the bots manager's list and starts the Curve sequence, which
 * moves it frame by frame. Meanwhile Update turns it toward the seated rotation for as long as
 * target is set. Curve ends by clearing target, fixing the rotation and handing the bot over to
 * the vehicle.
 */
#include "bots/stacky_bot.h"

#include <algorithm>

#include "bots/bots_manager.h"
#include "bots/text_spawner.h"
#include "feedback/audio_manager.h"
#include "game/manager_lookup.h"
#include "launch/vehicle.h"
#include "runtime/animation/animator.h"
#include "runtime/assets/registry.h"
#include "runtime/core/same_bits.h"
#include "runtime/loop/time.h"

namespace game {

GAME_REACHES_MANAGERS(StackyBot, AudioManager, BotsManager, TextSpawner, Vehicle);

RT_REGISTER_COMPONENT(StackyBot) {
  type.Field("target", &StackyBot::target)
      .Field("bot", &StackyBot::bot)
      .Field("rb", &StackyBot::rb)
      .Field("finalRotation", &StackyBot::finalRotation)
      .Field("curve", &StackyBot::curve)
      .Field("jumpDuration", &StackyBot::jumpDuration);
}

void StackyBot::Start() {
  if (Bot* b = bot.get())
    if (auto* animator = b->animator.get()) animator->Play("Waving");
}

void StackyBot::Update() {
  if (!target) return;
  // A 0.02 s frame covers a tenth of the remaining turn; from 0.2 s up the cap stops it
  // overshooting.
  float fraction = std::min(5 * rt::Time::deltaTime(), 1.f);
  transform().SetLocalRotation(rt::Slerp(transform().localRotation(), FinalRotation(), fraction));
}

const rt::Quat& StackyBot::FinalRotation() {
  // The flag forces the first conversion even when finalRotation equals the zeros finalEuler_
  // starts with.
  if (!finalMade_ || !rt::SameBits(finalEuler_, finalRotation)) {
    finalEuler_ = finalRotation;
    finalQuat_ = rt::Euler(finalRotation);
    finalMade_ = true;
  }
  return finalQuat_;
}

void StackyBot::StackBot(rt::Transform* vehicle, rt::Transform* bookedSeat) {
  target = vehicle ? &vehicle->object() : nullptr;
  // From here on the hop is computed in the seat's local space.
  transform().SetParent(bookedSeat, true);
  if (auto* body = rb.get()) body->SetKinematic(true);
  SetEnabled(true);
  // The seat was booked before this append, so the booking saw the list without this bot.
  if (auto* manager = FindManager<BotsManager>(*this)) manager->botsRigidbody.push_back(rb);
  StartSequence(Curve(jumpDuration));
}

rt::Sequence StackyBot::Curve(float duration) {
  const rt::Vec3 start = transform().localPosition();
  // The seat's own origin, as StackBot has already made the seat the parent.
  const rt::Vec3 end{0, 0, 0};
  float t = 0;
  if (auto* audio = FindManager<AudioManager>(*this)) audio->PlayAudio(AudioCue::hop);
  if (auto* spawner = FindManager<TextSpawner>(*this)) spawner->Invoke(&TextSpawner::SpawnText, 0.25f);
  while (t < 1) {
    // From (0, 2, 4) at t = 0.5 with a curve height of 1, this gives (0, 1, 2) plus (0, 1, 0), so
    // (0, 2, 2).
    transform().SetLocalPosition(start + (end - start) * rt::Clamp01(t) + rt::Vec3(0, 1, 0) * curve.Evaluate(t));
    // A zero or negative duration ends the loop after one pass instead of dividing by it.
    t += duration > 0 ? rt::Time::deltaTime() / duration : 1;
    co_await rt::WaitFrame{};
  }
  // No final snap: the bot keeps the last position set while t was below 1.
  target.reset();
  // Must come before the change of parent, because finalRotation is relative to the seat.
  transform().SetLocalRotation(FinalRotation());
  if (auto* vehicle = FindManager<Vehicle>(*this)) transform().SetParent(&vehicle->transform(), true);
  if (Bot* b = bot.get()) b->PlayRandomInBoatAnimation();
}

}  // namespace game
