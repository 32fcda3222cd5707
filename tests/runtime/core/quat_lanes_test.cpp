#include "runtime/core/quat_lanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <glm/gtx/string_cast.hpp>
#include <string>

using namespace rt;

namespace {

bool SameBits(const Quat& a, const Quat& b) { return std::memcmp(&a, &b, sizeof(Quat)) == 0; }
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }

}  // namespace

// The posing works every moving bone's rotation out with these; a replay stays the same only if each gives the
// very bits of the glm arithmetic it stands for, rounding and zero signs included.
TEST(QuatLanes, GiveTheBitsOfTheGlmArithmetic) {
  const Quat quats[] = {
      Euler(0, 0, 0),
      Euler(-90, 0, 0),
      Euler(-30, 12, 8),
      Euler(170, -65, 33),
      -Euler(40, -70, 5),
      Quat(0.5f, -0.5f, 0.5f, -0.5f),
      Quat(1e-3f, 2e-3f, -7e-4f, 1e-3f),  // far from unit length
      Quat(3.f, -4.f, 12.f, 0.25f),
      Quat(-0.f, 0.f, -0.f, 1.f),
      Quat(0.f, 0.f, 0.f, 0.f),  // no length: normalising gives the identity
      Quat(0.70710677f, 0.f, 0.70710683f, 1e-8f),
  };
  for (const Quat& p : quats) {
    EXPECT_TRUE(SameBits(Normalized(p), glm::normalize(p))) << glm::to_string(p);
    const LeftFactor factor(p);
    for (const Quat& q : quats) {
      const std::string both = glm::to_string(p) + " and " + glm::to_string(q);
      EXPECT_TRUE(SameBits(Product(p, q), p * q)) << both;
      EXPECT_TRUE(SameBits(factor.Times(q), p * q)) << both;
      EXPECT_TRUE(SameBits(Dot(p, q), glm::dot(p, q))) << both;
      for (float a : {0.f, 0.00725f, 1.f / 3.f, 0.5f, 0.999f, 1.f}) {
        const Quat mixed(glm::mix(p.w, q.w, a), glm::mix(p.x, q.x, a), glm::mix(p.y, q.y, a), glm::mix(p.z, q.z, a));
        EXPECT_TRUE(SameBits(Mixed(p, q, a), mixed)) << both << " at " << a;
        const float sx = std::sin((1.f - a) * 0.7f), sz = std::sin(a * 0.7f);
        EXPECT_TRUE(SameBits(Weighted(p, sx, q, sz, 0.644f), (sx * p + sz * q) / 0.644f)) << both << " at " << a;
      }
    }
  }
}
