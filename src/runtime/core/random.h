#pragma once
// The game's random numbers: one seedable generator, so a seeded run repeats exactly.
#include <cstdint>

#include "runtime/core/math.h"

namespace rt {

class Random {
 public:
  static void InitState(uint64_t seed);
  // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Float in [min, max], both ends included.
  static float Range(float minInclusive, float maxInclusive);
  static float value();  // [0, 1]
  static Vec3 insideUnitSphere();
};

}  // namespace rt
