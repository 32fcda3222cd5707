/*
 * Runs frames of chosen lengths with phase timing on and then off, checking the fixed-step count,
 * that the phase times add up to the total, and that steps are still counted with timing off.
 */
#include "runtime/loop/frame_times.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

using namespace rt;

TEST(FrameTimes, CountTheFixedStepsAndSplitTheFrameIntoPhases) {
  testing_support::TestWorld world;
  world.engine().SetPhaseTiming(true);
  struct Case {
    float frame;
    int steps;
  } cases[] = {{0.02f, 1}, {0.01f, 0}, {0.03f, 2}, {0.1f, 5}};
  // One world serves every case, so leftover time carries over: with a 0.02 s step, the 0.01 s
  // frame runs no step, and the next 0.03 s makes 0.04, two steps.
  for (const Case& c : cases) {
    world.Frame(c.frame);
    const FrameTimes& t = world.engine().lastFrameTimes();
    EXPECT_EQ(t.fixedSteps, c.steps) << c.frame;
    int64_t sum = 0;
    for (int p = 0; p < kFramePhaseCount; ++p) {
      EXPECT_GE(t.ns[static_cast<size_t>(p)], 0) << FramePhaseName(static_cast<FramePhase>(p));
      sum += t.ns[static_cast<size_t>(p)];
    }
    EXPECT_EQ(sum, t.total());
    EXPECT_GT(t.total(), 0);
  }
  EXPECT_STREQ(FramePhaseName(FramePhase::Contacts), "contact dispatch");

  world.engine().SetPhaseTiming(false);
  world.Frame(0.02f);
  EXPECT_EQ(world.engine().lastFrameTimes().fixedSteps, 1) << "steps are counted untimed too";
  EXPECT_EQ(world.engine().lastFrameTimes().total(), 0);
}
