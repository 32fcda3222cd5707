#pragma once
// The line a careful player flies through a level: through every stack platform and boost pad on the way, around
// the obstacles, and on to the landing zone. Read once from the scene when a level starts.
#include <vector>

#include "runtime/core/math.h"

namespace rt {
class Scene;
}

namespace app {

class CourseRoute {
 public:
  static CourseRoute Read(const rt::Scene& scene);

  // The world x to steer toward with the vehicle at world z, within the lane.
  float TargetX(float vehicleZ) const;
  float landingX() const { return landingX_; }

 private:
  struct Waypoint {
    float z, x;
  };
  // An obstacle's extent on the ground plane, widened by the vehicle's half size.
  struct Block {
    float x0, x1, z0, z1;
  };
  float AroundBlocks(float fromZ, float x) const;

  std::vector<Waypoint> waypoints_;  // by z
  std::vector<Block> blocks_;
  float landingX_ = 0;
};

}  // namespace app
