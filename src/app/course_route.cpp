#include "app/course_route.h"

#include <algorithm>
#include <cmath>

#include "bots/stack_trigger.h"
#include "launch/booster_trigger.h"
#include "launch/obstacle.h"
#include "launch/throwable_object.h"
#include "runtime/physics/box_collider.h"
#include "runtime/scene/scene.h"
#include "runtime/scene/scene_object.h"

namespace app {
namespace {

constexpr float kVehicleHalfWidth = 1.3f;   // the hull is 2.6 wide
constexpr float kVehicleHalfLength = 1.8f;  // and 3.6 long
constexpr float kClearance = 0.6f;          // room kept between the hull and an obstacle
constexpr float kLookAhead = 14;            // world units ahead in which an obstacle is steered around

}  // namespace

CourseRoute CourseRoute::Read(const rt::Scene& scene) {
  CourseRoute route;
  for (game::StackTrigger* s : scene.FindObjectsOfType<game::StackTrigger>()) {
    rt::Vec3 p = s->transform().position();
    route.waypoints_.push_back({p.z, p.x});
  }
  for (game::BoosterTrigger* b : scene.FindObjectsOfType<game::BoosterTrigger>()) {
    rt::Vec3 p = b->transform().position();
    route.waypoints_.push_back({p.z, p.x});
  }
  std::sort(route.waypoints_.begin(), route.waypoints_.end(),
            [](const Waypoint& a, const Waypoint& b) { return a.z < b.z; });
  for (game::Obstacle* o : scene.FindObjectsOfType<game::Obstacle>()) {
    rt::Vec3 p = o->transform().position();
    rt::Vec3 half{0.5f, 0.5f, 0.5f};
    if (auto* box = o->object().GetComponent<rt::BoxCollider>()) {
      rt::Vec3 scale = o->transform().lossyScale();
      p += box->center() * scale;
      half = 0.5f * box->size() * glm::abs(scale);
    }
    route.blocks_.push_back({p.x - half.x - kVehicleHalfWidth - kClearance,
                             p.x + half.x + kVehicleHalfWidth + kClearance,
                             p.z - half.z - kVehicleHalfLength - kClearance,
                             p.z + half.z + kVehicleHalfLength + kClearance});
  }
  // The first landing zone in scene order that is switched on.
  for (const auto& root : scene.roots()) {
    std::vector<const rt::SceneObject*> open{root.get()};
    while (!open.empty()) {
      const rt::SceneObject* o = open.back();
      open.pop_back();
      if (o->CompareTag("LandTrigger") && o->activeInHierarchy()) {
        route.landingX_ = o->transform.position().x;
        return route;
      }
      for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) open.push_back(it->get());
    }
  }
  return route;
}

float CourseRoute::AroundBlocks(float fromZ, float x) const {
  constexpr float lane = game::ThrowableObject::kLaneHalfWidth;
  // Each obstacle ahead that the line would touch moves it to the nearer free side within the lane; a few
  // rounds settle obstacles that stand side by side.
  for (int round = 0; round < 4; ++round) {
    bool moved = false;
    for (const Block& b : blocks_) {
      if (b.z1 < fromZ || b.z0 > fromZ + kLookAhead || x <= b.x0 || x >= b.x1) continue;
      float left = b.x0, right = b.x1;
      bool leftFits = left >= -lane, rightFits = right <= lane;
      if (leftFits && (!rightFits || x - left < right - x)) x = left;
      else if (rightFits) x = right;
      else continue;  // no way past inside the lane
      moved = true;
    }
    if (!moved) break;
  }
  return x;
}

float CourseRoute::TargetX(float vehicleZ) const {
  float x = landingX_;
  for (const Waypoint& w : waypoints_)
    if (w.z > vehicleZ + 0.5f) {
      x = w.x;
      break;
    }
  constexpr float lane = game::ThrowableObject::kLaneHalfWidth;
  return AroundBlocks(vehicleZ, std::clamp(x, -lane, lane));
}

}  // namespace app
