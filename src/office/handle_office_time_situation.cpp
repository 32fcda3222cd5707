/*
 * Brings a ragdolled bot to an office chair and seats it. RunTowardsChairs freezes the physics,
 * moves the root to the hips and starts a sequence that waits for the get-up animation, runs to
 * the chair, sits and hops into place. Sequence and Update share the target: setting it makes
 * Update move the bot, clearing it stops the movement. The operations ReassignTarget and Curve
 * start the run or the hop on their own.
 */
#include "office/handle_office_time_situation.h"

#include <algorithm>

#include "bots/bot_rig.h"
#include "bots/bots_manager.h"
#include "bots/stacky_bot.h"
#include "feedback/animation_activator.h"
#include "game/manager_lookup.h"
#include "runtime/core/log.h"
#include "runtime/core/random.h"
#include "runtime/loop/time.h"

namespace game {

GAME_REACHES_MANAGERS(HandleOfficeTimeSituation, BotsManager);

namespace {
constexpr char kGetUpState[] = "Getting Up Slowly";
constexpr int kGetUpVariants = 4;  // "randomAnimationID" 0 to 3
const rt::Vec3 kSeatHopEnd{0, 0.13f, 0};
}  // namespace

void HandleOfficeTimeSituation::Describe(rt::TypeBuilder<HandleOfficeTimeSituation>& type) {
  type.Field("target", &HandleOfficeTimeSituation::target)
      .Field("seat", &HandleOfficeTimeSituation::seat)
      .Field("bot", &HandleOfficeTimeSituation::bot)
      .Field("rb", &HandleOfficeTimeSituation::rb)
      .Field("curve", &HandleOfficeTimeSituation::curve)
      .Field("jumpDuration", &HandleOfficeTimeSituation::jumpDuration)
      .Operation("ReassignTarget", &HandleOfficeTimeSituation::ReassignTarget)
      .Operation("Curve", &HandleOfficeTimeSituation::StartHop)
      .Operation("PlaySittingAnimation", &HandleOfficeTimeSituation::PlaySittingAnimation);
}

RT_REGISTER_COMPONENT(HandleOfficeTimeSituation) { HandleOfficeTimeSituation::Describe(type); }

void HandleOfficeTimeSituation::RunTowardsChairs(rt::SceneObject* chair) {
  // A second gathering starts the bot's way to its chair afresh.
  StopAllSequences();
  if (rt::RigidBody* body = rb.get()) body->SetKinematic(true);
  Bot* b = bot.get();
  // The other drivers of the bot are switched off here and below, so that this component alone
  // moves it.
  if (b) b->SetEnabled(false);
  seat = chair;

  // The root is brought to where the ragdoll's hips lie; the visible ragdoll does not move.
  rt::Transform& root = transform();
  rt::Transform* model = BotModel(root);
  rt::Transform* hips = BotHips(root);
  if (hips) {
    // The hips must leave the hierarchy first, or moving the model and root onto them would drag
    // them along. Model and root are then zeroed onto the hips in turn, and the chain root, model,
    // hips is rebuilt.
    hips->SetParent(nullptr);
    model->SetParent(hips);
    model->SetLocalPosition({0, 0, 0});
    root.SetParent(model);
    root.SetLocalPosition({0, 0, 0});
    root.SetParent(nullptr);
    model->SetParent(&root);
    hips->SetParent(model);
  } else {
    rt::Log::Error("Bot '" + object().Path() + "' has no model with hips under its root to gather", &object());
  }

  if (b)
    for (auto& ref : b->ragdollRigidbodies)
      if (rt::RigidBody* body = ref.get()) body->SetKinematic(true);
  if (auto* stacky = object().GetComponent<StackyBot>()) stacky->SetEnabled(false);
  if (auto* manager = FindManager<BotsManager>(*this)) manager->SetEnabled(false);

  // A bot without a chair, or one lying too high, stays frozen where it was gathered and does not
  // get up.
  if (!chair || root.position().y > kGetUpMaxHeight) return;
  if (rt::Animator* animator = b ? b->animator.get() : nullptr) {
    animator->SetEnabled(true);
    animator->SetInteger("randomAnimationID", rt::Random::Range(0, kGetUpVariants));
    animator->Play(kGetUpState);
  }
  // Height is dropped from the direction, so the bot turns about the vertical axis and does not
  // tilt towards the chair.
  const rt::Vec3 toChair = chair->transform.position() - root.position();
  root.SetRotation(rt::LookRotation({toChair.x, 0, toChair.z}));
  const rt::Vec3 p = root.position();
  root.SetPosition({p.x, kStandingHeight, p.z});
  // The run is carried out by Update, so the component has to be enabled before the sequence sets
  // a target.
  SetEnabled(true);
  StartSequence(GetUpThenGoToSeat());
}

void HandleOfficeTimeSituation::Update() {
  rt::SceneObject* goal = target.get();
  if (!goal) return;
  const rt::Vec3 p = transform().position();
  const rt::Vec3 t = goal->transform.position();
  // Measured on x and y: a chair level with the bot but off along z counts as reached.
  if (glm::distance(rt::Vec2(p.x, p.y), rt::Vec2(t.x, t.y)) <= kArrivalDistance) return;
  // Covers a fraction of the remaining gap, so the bot slows as it nears: with f = 0.1, a gap of 5
  // closes by 0.5 and then by 0.45. The clamp keeps a long frame from overshooting. Height eases
  // to kRunHeight, not to the chair's.
  const float f = rt::Clamp01(kRunRate * rt::Time::deltaTime());
  transform().SetPosition({p.x + (t.x - p.x) * f, p.y + (kRunHeight - p.y) * f, p.z + (t.z - p.z) * f});
}

rt::Sequence HandleOfficeTimeSituation::GetUpThenGoToSeat() {
  // The sequence ends with this component, so the wait may hold on to it.
  co_await rt::WaitUntil{[this] {
    const Bot* b = bot.get();
    const rt::Animator* animator = b ? b->animator.get() : nullptr;
    // An animator without the get-up pose, or one moved on to another state, counts as up.
    return !animator || !animator->IsPlaying(kGetUpState) || animator->IsFinished();
  }};
  // Awaited in order, because the hop works in local coordinates and needs the bot already
  // parented to the chair.
  co_await ReassignSteps();
  co_await Curve(jumpDuration, seat);
}

// Starts the run without the get-up wait, and ends seated without the hop.
void HandleOfficeTimeSituation::ReassignTarget() { StartSequence(ReassignSteps()); }

rt::Sequence HandleOfficeTimeSituation::ReassignSteps() {
  co_await rt::WaitSeconds{kRunDelay};
  if (Bot* b = bot.get())
    if (rt::Animator* animator = b->animator.get()) animator->Play("Running");
  target = seat;
  // The run is timed, not checked for arrival: when the time is up the bot is placed on the chair
  // from wherever it has got to.
  co_await rt::WaitSeconds{kRunDuration};
  if (rt::SceneObject* chair = seat.get()) MakeBotSitOnSeat(chair);
}

void HandleOfficeTimeSituation::MakeBotSitOnSeat(rt::SceneObject* chair) {
  seat = chair;
  // Without this, Update could go on pulling the seated bot towards the chair's position.
  target.reset();
  if (!chair) return;
  // Parent first, so that the zero position and identity rotation are relative to the chair.
  transform().SetParent(&chair->transform);
  transform().SetLocalPosition({0, 0, 0});
  transform().SetLocalRotation(rt::Quat(1, 0, 0, 0));
  rt::Animator* animator = bot ? bot->animator.get() : nullptr;
  if (!animator) return;
  animator->StopPlayback();
  animator->Play(rt::Random::Range(0, 2) == 1 ? "SittingTalking" : "Sitting");
}

void HandleOfficeTimeSituation::StartHop() { StartSequence(Curve(jumpDuration, seat)); }

rt::Sequence HandleOfficeTimeSituation::Curve(float duration, rt::Ref<rt::SceneObject>) {
  co_await rt::WaitSeconds{kHopDelay};
  // Directly after MakeBotSitOnSeat this is zero, so the hop rises from the chair's origin to 0.13
  // above it.
  const rt::Vec3 start = transform().localPosition();
  float t = 0;
  while (t < 1) {
    // The curve's value is added as height on top of the straight path: halfway from zero, y is
    // 0.065 plus the curve at 0.5.
    transform().SetLocalPosition(start + (kSeatHopEnd - start) * rt::Clamp01(t) +
                                 rt::Vec3(0, 1, 0) * curve.Evaluate(t));
    // With a duration of 0.5 and frames of 0.02, t grows by 0.04 a frame. A duration of zero or
    // less finishes after one pass instead of dividing by it.
    t += duration > 0 ? rt::Time::deltaTime() / duration : 1;
    co_await rt::WaitFrame{};
  }
  // The loop ends without drawing t = 1, so the exact end pose is set here, whatever height the
  // curve last gave.
  transform().SetLocalPosition(kSeatHopEnd);
  transform().SetLocalRotation(rt::Quat(1, 0, 0, 0));
  if (auto* activator = object().GetComponent<AnimationActivator>()) activator->SetEnabled(true);
}

void HandleOfficeTimeSituation::PlaySittingAnimation() {
  if (Bot* b = bot.get())
    if (rt::Animator* animator = b->animator.get()) animator->Play("Sitting");
}

}  // namespace game
