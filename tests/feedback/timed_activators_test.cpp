// Timed activators and the door, as a level designer sees them in a running scene.
#include <gtest/gtest.h>

#include <cmath>

#include "feedback/animation_activator.h"
#include "feedback/auto_activator.h"
#include "feedback/auto_deactivator.h"
#include "feedback/door_mechanism.h"
#include "runtime/animation/animator.h"
#include "support/test_world.h"

namespace game {
namespace {

using testing_support::TestWorld;

// One row of the table: which component is used, how the target starts, the delay in seconds and
// the state expected afterwards.
struct TimedCase {
  const char* name;
  bool deactivator;
  bool targetStartsOn;
  float delay;
  bool targetEndsOn;
};

class TimedActivators : public ::testing::TestWithParam<TimedCase> {};

// Looks at the target 0.05 seconds before and after the delay. With a delay of 0.5 that is 0.45,
// where nothing may have changed, and 0.55, where the switch must be done.
TEST_P(TimedActivators, SwitchTheTargetOnceTheDelayHasPassed) {
  const TimedCase& c = GetParam();
  TestWorld world;
  rt::SceneObject* target = world.Object("Target");
  target->SetActive(c.targetStartsOn);
  rt::SceneObject* carrier = world.Object("Timer");
  if (c.deactivator) {
    auto* d = carrier->AddComponent<AutoDeactivator>();
    d->deactivationDelay = c.delay;
    d->target = target;
  } else {
    auto* a = carrier->AddComponent<AutoActivator>();
    a->activationDelay = c.delay;
    a->target = target;
  }
  world.RunFor(c.delay - 0.05);
  EXPECT_EQ(target->activeSelf(), c.targetStartsOn);
  world.RunFor(0.1);
  EXPECT_EQ(target->activeSelf(), c.targetEndsOn);
  // A target already in the wanted state is no error, so those rows must leave the log empty too.
  EXPECT_TRUE(world.log().entries().empty());
}

// Includes targets that already are in their final state, where the component must leave them as
// they are.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimedActivators,
    ::testing::Values(TimedCase{"ActivatorAtTheDefaultDelay", false, false, 2, true},
                      TimedCase{"ActivatorShort", false, false, 0.5f, true},
                      TimedCase{"ActivatorOnAnOnTarget", false, true, 2, true},
                      TimedCase{"DeactivatorAtTheDefaultDelay", true, true, 2, false},
                      TimedCase{"DeactivatorOnAnOffTarget", true, false, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Leaves the delay at its default of 2 seconds, so 2.1 seconds are enough for the first switch.
TEST(TimedActivator, ActsOnceEvenWhenSwitchedOffAndOnAgain) {
  TestWorld world;
  rt::SceneObject* target = world.Object("Target");
  target->SetActive(false);
  auto* a = world.Object("Timer")->AddComponent<AutoActivator>();
  a->target = target;
  world.RunFor(2.1);
  ASSERT_TRUE(target->activeSelf());
  // Undoes the switch by hand, so a second action would be visible. The 5 seconds below are longer
  // than the delay and would expose a countdown restarted by enabling.
  target->SetActive(false);
  a->SetEnabled(false);
  a->SetEnabled(true);
  world.RunFor(5);
  EXPECT_FALSE(target->activeSelf());
}

TEST(TimedActivator, DelayIsGameTime) {
  TestWorld world;
  rt::SceneObject* target = world.Object("Target");
  auto* d = world.Object("Timer")->AddComponent<AutoDeactivator>();
  d->target = target;
  rt::Time::SetTimeScale(0.5f);
  // At half speed 3.9 seconds amount to 1.95 of game time, just short of the default delay of 2;
  // the next 0.2 bring it to 2.05.
  world.RunFor(3.9);
  EXPECT_TRUE(target->activeSelf());
  world.RunFor(0.2);
  EXPECT_FALSE(target->activeSelf());
}

TEST(TimedActivator, AMissingTargetIsNamedInTheLog) {
  TestWorld world;
  world.Object("Lamp Timer")->AddComponent<AutoActivator>()->activationDelay = 0.1f;
  world.RunFor(0.2);
  // The message has to carry the name of the object holding the timer, so that a designer can find
  // it in the scene.
  EXPECT_TRUE(world.log().Contains("AutoActivator on 'Lamp Timer' has no target to switch on"));
}

TEST(AnimationActivator, StartsItsAnimatorWhenFirstSwitchedOn) {
  TestWorld world;
  rt::SceneObject* worker = world.Object("Worker");
  auto* animator = worker->AddComponent<rt::Animator>();
  rt::AnimatorController::Preset("BotRig", animator->controller);
  // Starts the animator off, so that only the activator can be what turns it on.
  animator->SetEnabled(false);
  auto* activator = worker->AddComponent<AnimationActivator>();
  activator->animator = animator;
  activator->animationState = AnimationActivator::AnimationState::Typing;
  activator->SetEnabled(false);  // as a seated bot's, until it settles
  // A full second with the activator disabled shows that it leaves the animator alone until it is
  // enabled.
  world.RunFor(1);
  EXPECT_FALSE(animator->enabled());

  activator->SetEnabled(true);
  world.Frame();
  EXPECT_TRUE(animator->enabled());
  EXPECT_EQ(animator->currentState(), "Typing");
}

TEST(AnimationActivator, StateNamesAreTheValueNames) {
  using S = AnimationActivator::AnimationState;
  // The last pair is a number outside the named values: it must come back as its digits, not as an
  // empty or wrong name.
  const std::pair<S, const char*> cases[] = {{S::Idle, "Idle"},       {S::SittingIdle, "SittingIdle"},
                                             {S::SittingTalking, "SittingTalking"}, {S::Typing, "Typing"},
                                             {static_cast<S>(9), "9"}};
  for (const auto& [state, name] : cases) EXPECT_EQ(AnimationActivator::StateName(state), name);
}

// ---- The door ----

// The door's turn about y from closed (identity), in degrees.
float Yaw(const rt::Transform& t) {
  const rt::Quat q = t.rotation();
  // Valid only for turns about y, where y is the sine and w the cosine of half the angle. At 90
  // degrees both are about 0.707, atan2 gives 45 and doubling restores 90.
  return glm::degrees(2 * std::atan2(q.y, q.w));
}

struct DoorCase {
  const char* name;
  float carrierYaw;  // the door is driven from a separate carrier when not 0
  float rotSpeed;
  float yawAfterOneFrame;
};

class DoorStep : public ::testing::TestWithParam<DoorCase> {};

// Each frame the door gets the carrier's rotation moved toward the target by rotSpeed / 60, at
// most the full way. From 30 degrees with a speed of 6 that is 30 + 0.1 * 60 = 36.
TEST_P(DoorStep, TurnsFromTheCarriersRotationTowardTheTarget) {
  const DoorCase& c = GetParam();
  TestWorld world;
  rt::SceneObject* door = world.Object("Door");
  // A yaw of 0 makes the door its own carrier, so the rotation written in one frame is the
  // starting point of the next.
  rt::SceneObject* carrier = c.carrierYaw != 0 ? world.Object("Carrier") : door;
  carrier->transform.SetRotation(rt::Euler(0, c.carrierYaw, 0));
  auto* mech = carrier->AddComponent<DoorMechanism>();
  mech->Door = door;
  mech->doorPosOpen = {0, 90, 0};
  mech->doorPosClose = {0, 0, 0};
  mech->rotSpeed = c.rotSpeed;
  mech->doorMechBool = true;
  world.Frame();
  EXPECT_NEAR(Yaw(door->transform), c.yawAfterOneFrame, 0.5f);
  world.Frame();
  // A separate carrier never turns, so the second frame starts from 30 degrees again and gives the
  // same result.
  if (c.carrierYaw != 0) {
    EXPECT_NEAR(Yaw(door->transform), c.yawAfterOneFrame, 0.5f) << "does not accumulate";
  }
}

// Covers no movement at a speed of 0, the exact limit at 60 / 60 = 1, a speed far beyond it that
// must stop at the target, and a partial step.
INSTANTIATE_TEST_SUITE_P(Cases, DoorStep,
                         ::testing::Values(DoorCase{"StillDoorHoldsTheCarriersTurn", 30, 0, 30},
                                           DoorCase{"ExactlyOneFrameSnaps", 0, 60, 90},
                                           DoorCase{"FastSnaps", 30, 500, 90},
                                           DoorCase{"FromACarrierATenthOfTheWay", 30, 6, 36}),
                         [](const auto& info) { return std::string(info.param.name); });

// Here the door carries its own mechanism, so the steps build on each other and it slows down as
// it nears the target.
TEST(DoorMechanism, EasesOpenWithoutArrivingAndTurnsBackWhenFlipped) {
  TestWorld world;
  rt::SceneObject* door = world.Object("Door");
  auto* mech = door->AddComponent<DoorMechanism>();
  mech->Door = door;
  mech->doorPosOpen = {0, 90, 0};
  mech->rotSpeed = 6;  // a tenth of the remaining turn per frame at 60 frames per second
  mech->doorMechBool = true;
  world.Frame();
  const float first = Yaw(door->transform);
  // A tenth of 90 is 9; the bounds leave room for the way the rotation is interpolated.
  EXPECT_GT(first, 7);
  EXPECT_LT(first, 10);
  world.Frames(20);
  const float swung = Yaw(door->transform);
  // After 21 frames about 0.9^21, or 11 percent, of the turn is left, which puts the door near 80
  // degrees and still short of 90.
  EXPECT_GT(swung, 70);
  EXPECT_LT(swung, 90);

  // Flipped in mid-swing: the door must turn back from where it is, without first reaching the
  // open position.
  mech->doorMechBool = false;
  world.Frame();
  EXPECT_LT(Yaw(door->transform), swung);
  world.Frames(120);
  // The closed position was not set in this test, so this also relies on its default being no
  // turn. After 121 frames the remainder is far below the tolerance.
  EXPECT_NEAR(Yaw(door->transform), 0, 0.5f);
}

}  // namespace
}  // namespace game
