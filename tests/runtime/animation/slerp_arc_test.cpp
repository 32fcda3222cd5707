#include "runtime/animation/slerp_arc.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace rt;

namespace {

// Stricter than comparing values: 0 and -0 count as different.
bool SameBits(const Quat& a, const Quat& b) { return std::memcmp(&a, &b, sizeof(Quat)) == 0; }

}  // namespace

// Poses and tweens step along a prepared arc; every frame must land on the very rotation glm::slerp gives.
TEST(SlerpArc, GivesTheSameRotationAsSlerpAtEveryPoint) {
  const struct {
    const char* what;
    Quat from, to;
  } cases[] = {
      {"a quarter turn", Euler(0, 0, 0), Euler(0, 90, 0)},
      {"a turn about several axes", Euler(-30, 0, 8), Euler(-60, 40, 25)},
      {"the long way round is not taken", Euler(10, 20, 30), -Euler(40, -70, 5)},
      {"almost the same rotation", Euler(0, 0, 0), Euler(0.001f, 0, 0)},
      {"the same rotation", Euler(-90, 0, 0), Euler(-90, 0, 0)},
      {"a half turn", Euler(0, 0, 0), Euler(0, 180, 0)},
  };
  for (const auto& c : cases) {
    // One arc serves all the points, so At may not depend on earlier calls. A negated quaternion
    // means the same rotation, which tests the choice of the shorter way.
    SlerpArc arc(c.from, c.to);
    for (float a : {0.f, 0.1f, 0.25f, 1.f / 3.f, 0.5f, 0.77f, 0.999f, 1.f})
      EXPECT_TRUE(SameBits(arc.At(a), glm::slerp(c.from, c.to, a))) << c.what << " at " << a;
  }
}

// A pose's track samples its arc normalised; between two equal keys the kept end must be what normalising gives.
TEST(SlerpArc, ASampledArcGivesTheNormalisedSlerp) {
  const Quat unnormalised(0.9f, -0.f, 0.5f, 0.1f);
  const struct {
    const char* what;
    Quat from, to;
  } cases[] = {
      {"a turn about several axes", Euler(-30, 0, 8), Euler(-60, 40, 25)},
      {"the same rotation", Euler(-90, 0, 0), Euler(-90, 0, 0)},
      {"the same rotation, unnormalised, with a negative zero", unnormalised, unnormalised},
      {"almost the same rotation", Euler(15, 0, 0), Euler(15.0001f, 0, 0)},
  };
  for (const auto& c : cases) {
    const SlerpArc arc = SlerpArc::Sampled(c.from, c.to);
    // Enough points that the mix both comes back to the end and misses it by a rounding.
    for (int i = 0; i <= 400; ++i) {
      const float a = static_cast<float>(i) / 400.f;
      EXPECT_TRUE(SameBits(arc.NormalizedAt(a), glm::normalize(glm::slerp(c.from, c.to, a)))) << c.what << " at " << a;
      EXPECT_TRUE(SameBits(arc.At(a), glm::slerp(c.from, c.to, a))) << c.what << " at " << a;
    }
  }
}
