// The autopilot's line through a level: platforms and pads on the way, around obstacles, on to the landing zone.
#include <gtest/gtest.h>

#include "app/course_route.h"
#include "bots/stack_trigger.h"
#include "launch/booster_trigger.h"
#include "launch/obstacle.h"
#include "runtime/physics/box_collider.h"
#include "support/test_world.h"

namespace {

using testing_support::TestWorld;

class Course : public testing::Test {
 protected:
  template <class T>
  void Place(const char* name, rt::Vec3 at) {
    rt::SceneObject* o = world.Object(name);
    o->transform.SetPosition(at);
    o->AddComponent<T>();
  }
  void Rock(rt::Vec3 at, float width) {
    rt::SceneObject* o = world.Object("Rock");
    o->transform.SetPosition(at);
    o->AddComponent<rt::BoxCollider>()->SetSize({width, 10, 1.6f});
    o->AddComponent<game::Obstacle>();
  }
  void Zone(float x, bool active = true) {
    rt::SceneObject* o = world.Object("Landing Zone");
    o->SetTag("LandTrigger");
    o->transform.SetPosition({x, -15, 160});
    o->SetActive(active);
  }

  TestWorld world;
};

TEST_F(Course, ThroughEachPlatformAndPadInTurnThenToTheZone) {
  Place<game::BoosterTrigger>("Pad", {-1, 30, 60});
  Place<game::StackTrigger>("Stack", {2, 30, 40});
  Zone(-4);
  app::CourseRoute route = app::CourseRoute::Read(world.scene());
  EXPECT_FLOAT_EQ(route.TargetX(0), 2);     // the platform comes first
  EXPECT_FLOAT_EQ(route.TargetX(45), -1);   // then the pad
  EXPECT_FLOAT_EQ(route.TargetX(70), -4);   // then the zone
  EXPECT_FLOAT_EQ(route.landingX(), -4);
}

TEST_F(Course, AnObstacleOnTheLineIsPassedOnTheSideNearerTheTargetAndOnlyWhileItIsAhead) {
  Rock({0.5f, 30, 80}, 1.6f);  // spans x -0.3 to 1.3; the hull needs 1.9 more on either side
  Zone(1);
  app::CourseRoute route = app::CourseRoute::Read(world.scene());
  EXPECT_FLOAT_EQ(route.TargetX(0), 1);             // far away: straight for the zone
  EXPECT_NEAR(route.TargetX(70), 3.2f, 1e-4f);      // close: round its right side, nearer the zone
  EXPECT_FLOAT_EQ(route.TargetX(90), 1);            // passed
}

TEST_F(Course, AnObstacleWhoseNearSideLeavesTheLaneIsPassedOnTheOther) {
  Rock({3.5f, 30, 80}, 1.6f);  // its right side would be beyond the lane's edge at x = 5
  Zone(4);
  app::CourseRoute route = app::CourseRoute::Read(world.scene());
  EXPECT_NEAR(route.TargetX(70), 0.8f, 1e-4f);
}

TEST_F(Course, TheTargetStaysInTheLaneAndAZoneSwitchedOffIsNotAimedAt) {
  Zone(9, false);
  Zone(7);
  app::CourseRoute route = app::CourseRoute::Read(world.scene());
  EXPECT_FLOAT_EQ(route.landingX(), 7);
  EXPECT_FLOAT_EQ(route.TargetX(0), 5);
}

}  // namespace
