#include "app/throw_gesture.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

constexpr double kWidestSwipe = 950;  // pixels: a swipe across most of the reference screen's 1080

}  // namespace

ThrowGesture PlausibleThrow(std::mt19937_64& rng, float aimPixels) {
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  auto normal = [&](double spread) { return std::normal_distribution<double>(0, spread)(rng); };
  ThrowGesture g;
  // Most players pull all the way or nearly; one in five stops well short.
  g.pull = static_cast<float>(uniform(0, 1) < 0.8 ? uniform(0.85, 1.0) : uniform(0.4, 0.85));
  double style = uniform(0, 1);
  if (style < 0.15) return g;  // no steering
  double travel;
  int swipes;
  if (style < 0.25) {  // swipes without a plan
    swipes = 1 + static_cast<int>(uniform(0, 2));
    travel = 0;
    for (int i = 0; i < swipes; ++i) travel += uniform(150, kWidestSwipe) * (uniform(0, 1) < 0.5 ? -1 : 1);
  } else {  // toward the zone, its distance judged roughly
    travel = aimPixels * (1 + normal(0.3)) + normal(250);
    swipes = std::discrete_distribution<int>({0, 45, 40, 15})(rng);
    swipes = std::max(swipes, static_cast<int>(std::ceil(std::abs(travel) / kWidestSwipe)));
  }
  for (int i = 0; i < swipes; ++i) {
    Swipe s;
    s.at = uniform(0.1, 3.0);
    s.pixels = static_cast<float>(travel / swipes);
    s.seconds = uniform(0.12, 0.45);
    g.swipes.push_back(s);
  }
  std::sort(g.swipes.begin(), g.swipes.end(), [](const Swipe& a, const Swipe& b) { return a.at < b.at; });
  return g;
}

}  // namespace app
