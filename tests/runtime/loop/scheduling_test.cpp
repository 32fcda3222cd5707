/*
 * Drives delayed calls, coroutine sequences and fixed steps through a test world and checks when
 * they run against scaled time. Timed is the probe: Fire stores the time of a delayed call, and
 * Steps logs its progress past its waits, so a test can read both order and moment. Some tests run
 * a frame before scheduling, which moves the clock off zero and shows in the expected times.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/loop/sequence.h"
#include "runtime/loop/time.h"
#include "support/test_world.h"

using namespace rt;

namespace {

class Timed : public Component {
 public:
  std::vector<double> firedAt;
  std::vector<std::string> steps;
  void Fire() { firedAt.push_back(Time::time()); }
  Sequence Steps() {
    steps.push_back("begin");
    co_await WaitSeconds{1.0};
    // Rounds to whole hundredths: a wake at 1.0125 s gives 101.25 + 0.5, cut to 101.
    steps.push_back("after 1 s at " + std::to_string(int(Time::time() * 100 + 0.5)));
    co_await WaitFrame{};
    steps.push_back("frame " + std::to_string(Time::frameCount()));
    co_await Inner();
    steps.push_back("end");
  }
  Sequence Inner() {
    co_await WaitSeconds{0.5};
    steps.push_back("inner");
  }
};

TEST(Scheduling, DelayedCallsCountScaledTime) {
  testing_support::TestWorld world;
  Time::SetTimeScale(0.75f);
  auto* t = world.Object("t")->AddComponent<Timed>();
  world.Frame();
  t->Invoke(&Timed::Fire, 2.0f);
  // 2 s of scaled time at 0.75 take 2.667 s of wall time.
  world.RunFor(2.6);
  EXPECT_TRUE(t->firedAt.empty());
  world.RunFor(0.1);
  ASSERT_EQ(t->firedAt.size(), 1u);
  // The frame run before Invoke already put the clock at 1/80 s, which is 0.75 of a 1/60 s frame,
  // so the call falls due at 2.0125; the margin allows for landing on a frame boundary.
  EXPECT_NEAR(t->firedAt[0], 2.0 + 1.0 / 80, 0.02);
}

TEST(Scheduling, DelayedCallRunsOnAHiddenObjectButNotAfterDestroy) {
  testing_support::TestWorld world;
  auto* t = world.Object("t")->AddComponent<Timed>();
  world.Frame();
  t->Invoke(&Timed::Fire, 0.5f);
  t->object().SetActive(false);
  world.RunFor(0.6);
  EXPECT_EQ(t->firedAt.size(), 1u);

  auto* gone = world.Object("gone")->AddComponent<Timed>();
  gone->Invoke(&Timed::Fire, 0.5f);
  Destroy(&gone->object());
  world.RunFor(0.6);
  EXPECT_EQ(world.engine().scheduler().pendingCalls(), 0u);
}

TEST(Scheduling, CancelAndIsInvoking) {
  testing_support::TestWorld world;
  auto* t = world.Object("t")->AddComponent<Timed>();
  t->Invoke(&Timed::Fire, 0.5f);
  EXPECT_TRUE(t->IsInvoking(&Timed::Fire));
  t->CancelInvoke(&Timed::Fire);
  EXPECT_FALSE(t->IsInvoking(&Timed::Fire));
  world.RunFor(1);
  EXPECT_TRUE(t->firedAt.empty());
}

TEST(Scheduling, SequencesWaitInScaledTimeAndKeepRunningWhileSwitchedOff) {
  testing_support::TestWorld world;
  Time::SetTimeScale(0.75f);
  auto* t = world.Object("t")->AddComponent<Timed>();
  world.Frame();
  Sequence built = t->Steps();  // built now, started later
  EXPECT_TRUE(t->steps.empty());
  auto* other = world.Object("other")->AddComponent<Timed>();
  // The coroutine still writes to t's steps, but the running sequence belongs to other, which is
  // why other is the one switched off below.
  other->StartSequence(std::move(built));
  EXPECT_EQ(t->steps, (std::vector<std::string>{"begin"}));
  other->SetEnabled(false);
  world.RunFor(1.34);  // up to 1.0125 s scaled
  ASSERT_EQ(t->steps.size(), 2u);
  EXPECT_EQ(t->steps[1], "after 1 s at 101");
  world.RunFor(1.0);
  ASSERT_EQ(t->steps.size(), 5u);
  EXPECT_EQ(t->steps[3], "inner");
  EXPECT_EQ(t->steps[4], "end");
  EXPECT_EQ(world.engine().scheduler().runningSequences(), 0u);
}

TEST(Scheduling, ASequenceEndsWithItsComponent) {
  testing_support::TestWorld world;
  auto* t = world.Object("t")->AddComponent<Timed>();
  t->StartSequence(t->Steps());
  EXPECT_EQ(world.engine().scheduler().runningSequences(), 1u);
  Destroy(t);
  world.Frame();
  world.RunFor(2);
  EXPECT_EQ(world.engine().scheduler().runningSequences(), 0u);
}

TEST(Scheduling, FixedStepsFollowScaledTime) {
  testing_support::TestWorld world;
  struct Counter : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  auto* c = world.Object("c")->AddComponent<Counter>();
  world.RunFor(1.0);
  // At 0.02 s a step, one second holds 50 steps, and 25 at half scale; one either way allows for
  // time left over between frames.
  EXPECT_NEAR(c->steps, 50, 1);
  Time::SetTimeScale(0.5f);
  c->steps = 0;
  world.RunFor(1.0);
  EXPECT_NEAR(c->steps, 25, 1);
}
}  // namespace
