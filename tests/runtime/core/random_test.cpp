/*
 * Checks that a seed repeats its sequence and that integer ranges leave out their maximum while
 * float ranges may reach it.
 */
#include "runtime/core/random.h"

#include <gtest/gtest.h>

using namespace rt;

TEST(Random, SeedRepeatsAndRangesHoldTheirEnds) {
  Random::InitState(7);
  int a = Random::Range(0, 1000);
  float b = Random::Range(0.f, 1.f);
  Random::InitState(7);
  EXPECT_EQ(Random::Range(0, 1000), a);
  EXPECT_EQ(Random::Range(0.f, 1.f), b);

  bool sawMax = false;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(2, 5);
    ASSERT_GE(v, 2);
    ASSERT_LT(v, 5);  // exclusive maximum
    // Range(2, 5) can give 2, 3 or 4, so 4 must turn up.
    sawMax |= v == 4;
    float f = Random::Range(15.f, 24.f);
    ASSERT_GE(f, 15.f);
    ASSERT_LE(f, 24.f);
  }
  EXPECT_TRUE(sawMax);
  EXPECT_EQ(Random::Range(3, 3), 3);
}
