/*
 * Checks the rotation helpers by what they do to vectors and by comparing whole rotations, since
 * different angles can describe the same turn.
 */
#include "runtime/core/math.h"

#include <gtest/gtest.h>

using namespace rt;

TEST(Math, EulerAppliesZThenXThenY) {
  struct Case {
    Vec3 euler;
    Vec3 in;
    Vec3 out;
  } cases[] = {
      {{-180, 180, 0}, {1, 0, 0}, {-1, 0, 0}},  // a half turn about z
      {{-180, 180, 0}, {0, 1, 0}, {0, -1, 0}},
      {{-180, 180, 0}, {0, 0, 1}, {0, 0, 1}},
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
      // z sends +x to +y, x sends +y to +z, y sends +z to +x.
      {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
      {{90, 90, 90}, {0, 0, 1}, {0, -1, 0}},
  };
  // For example, (90, 90, 90) applied to +z: the z turn leaves it alone, the x turn sends it to
  // -y, and the y turn leaves that alone, giving (0, -1, 0).
  for (const Case& c : cases) {
    Vec3 got = Euler(c.euler) * c.in;
    EXPECT_TRUE(Approximately(got, c.out)) << c.euler.x << "," << c.euler.y << "," << c.euler.z << " -> " << got.x
                                           << "," << got.y << "," << got.z;
  }
}

TEST(Math, EulerAnglesRoundTrip) {
  for (Vec3 e : {Vec3(10, 20, 30), Vec3(-45, 170, 5), Vec3(80, 0, -90), Vec3(0, 359, 0)}) {
    Quat q = Euler(e);
    // Rotations are compared rather than angles, because 359 degrees may as well come back as -1.
    EXPECT_TRUE(SameRotation(Euler(EulerAngles(q)), q)) << e.x << "," << e.y << "," << e.z;
  }
  Vec3 back = EulerAngles(Euler(10, 20, 30));
  EXPECT_NEAR(back.x, 10, 1e-3);
  EXPECT_NEAR(back.y, 20, 1e-3);
  EXPECT_NEAR(back.z, 30, 1e-3);
}

TEST(Math, LookRotationAndInterpolation) {
  Quat q = LookRotation({1, 0, 0});
  EXPECT_TRUE(Approximately(Forward(q), {1, 0, 0}));
  EXPECT_TRUE(Approximately(Up(q), {0, 1, 0}));
  // At the half way point both ways of interpolating must give the same 45 degree turn.
  Quat half = Nlerp(Identity(), Euler(0, 90, 0), 0.5f);
  EXPECT_NEAR(Angle(half, Euler(0, 45, 0)), 0, 0.01);
  EXPECT_NEAR(Angle(Slerp(Identity(), Euler(0, 90, 0), 0.5f), Euler(0, 45, 0)), 0, 0.01);
}
