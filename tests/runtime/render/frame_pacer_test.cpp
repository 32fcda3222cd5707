#include <gtest/gtest.h>

#include <vector>

#include "runtime/render/frame_pacer.h"

namespace rt {
namespace {

// A clock that only moves when the pacer sleeps or the test does work.
struct FakeTime {
  double now = 100.0;
  std::vector<double> sleeps;
  FramePacer Pacer(double fps) {
    return FramePacer(
        fps, [this] { return now; },
        [this](double s) {
          sleeps.push_back(s);
          now += s;
        });
  }
};

TEST(FramePacerTest, SleepsOutTheRestOfEachFrame) {
  FakeTime t;
  FramePacer pacer = t.Pacer(50.0);
  pacer.Wait();
  for (int i = 0; i < 5; ++i) {
    t.now += 0.005;  // 5 ms of work in a 20 ms frame
    EXPECT_NEAR(pacer.Wait(), 0.02, 1e-9);
  }
  ASSERT_EQ(t.sleeps.size(), 6u);
  EXPECT_NEAR(t.sleeps.back(), 0.015, 1e-9);
}

TEST(FramePacerTest, ALateFrameIsNotFollowedByABurst) {
  FakeTime t;
  FramePacer pacer = t.Pacer(50.0);
  pacer.Wait();
  t.now += 0.1;  // a long hitch
  EXPECT_NEAR(pacer.Wait(), 0.1, 1e-9);
  const std::size_t before = t.sleeps.size();
  t.now += 0.001;
  EXPECT_NEAR(pacer.Wait(), 0.02, 1e-9) << "the next frame still lasts a full period";
  EXPECT_EQ(t.sleeps.size(), before + 1);
}

TEST(FramePacerTest, NoTargetMeansNoWaiting) {
  FakeTime t;
  FramePacer pacer = t.Pacer(0.0);
  pacer.Wait();
  t.now += 0.003;
  EXPECT_NEAR(pacer.Wait(), 0.003, 1e-9);
  EXPECT_TRUE(t.sleeps.empty());
}

}  // namespace
}  // namespace rt
