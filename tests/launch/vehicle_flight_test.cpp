// The vehicle in flight: the release height, the height lock, the boost pads with their shared budget, the break
// at an obstacle and the destination.
#include <gtest/gtest.h>

#include "launch/booster_trigger.h"
#include "launch/course_scene.h"
#include "launch/destination_trigger.h"
#include "launch/obstacle.h"
#include "runtime/loop/time.h"
#include "runtime/physics/physics.h"

namespace {

using testing_support::BoxDesc;
using testing_support::CourseScene;
using testing_support::TestBot;

// A course in still air: only the boost pushes the vehicle, so its speed tells the boost's force.
struct StillAirCourse {
  // The slingshot is left out because these tests launch with a given velocity instead of a pull.
  explicit StillAirCourse(rt::Vec3 vehicleAt = {0, 30, 0}) : course({.vehiclePosition = vehicleAt, .withSlingshot = false}) {}
  // Pads sit at x = 0 and height 30, on the path of a vehicle that starts at the default place and
  // flies straight along z. Add them before Start, which activates the scene.
  rt::SceneObject* AddPad(float z) {
    rt::SceneObject* pad = course.AddBox({.name = "Pad", .position = {0, 30, z}, .size = {6, 6, 0.5f}, .trigger = true});
    pad->AddComponent<game::BoosterTrigger>();
    return pad;
  }
  void Start(rt::Vec3 velocity) {
    course.Activate();
    rt::Physics::SetGravity({0, 0, 0});
    course.Launch(velocity);
  }
  CourseScene course;
};

// The pads are 10 units apart and the vehicle flies at about 10 units a second, so it meets the
// second with roughly 2 s of the 3 s budget left. That pad replays the cue but adds no time.
TEST(VehicleBoost, OneBudgetIsSharedByEveryPadOfTheLevel) {
  StillAirCourse air;
  air.course.launch.vehicle->boostTime = 3;
  air.course.launch.body->SetMass(100);  // a gentle push keeps the pads about 1 s apart
  air.AddPad(5);
  air.AddPad(15);
  air.Start({0, 0, 10});

  ASSERT_TRUE(air.course.RunUntil([&] { return air.course.launch.vehicle->boosting; }, 2));
  double started = rt::Time::time();
  EXPECT_TRUE(air.course.fastFx->fastFxParticles->activeSelf());
  EXPECT_TRUE(air.course.boosters->activeSelf());
  ASSERT_TRUE(air.course.RunUntil([&] { return air.course.CueCount(0) == 2; }, 2)) << "the second pad replays the cue";
  EXPECT_TRUE(air.course.launch.vehicle->boosting);
  ASSERT_TRUE(air.course.RunUntil([&] { return !air.course.launch.vehicle->boosting; }, 5));
  // Had the second pad refilled the budget, the boost would have lasted about 4 s from the first
  // pad.
  EXPECT_NEAR(rt::Time::time() - started, 3.0, 0.05) << "the boost ends 3 s after the first pad";
  EXPECT_FALSE(air.course.fastFx->fastFxParticles->activeSelf());
  EXPECT_FALSE(air.course.launch.vehicle->boostButton->activeSelf());
  for (int i = 0; i < air.course.boosters->transform.childCount(); ++i)
    EXPECT_FALSE(air.course.boosters->transform.GetChild(i)->object().activeSelf());
  EXPECT_EQ(air.course.launch.vehicle->vehicleState, game::Vehicle::VehicleState::launchedIntoAir);
}

TEST(VehicleBoost, ASpentBudgetPushesForOnePhysicsStep) {
  struct Case {
    const char* name;
    float budget;
    int pushedSteps;  // of 0.02 s, all pads together
  };
  // The budget of 0.51 s spans 25.5 steps, so the first pad pushes for 26. The second still pushes
  // for one step with nothing left, which makes 27 in all and a final speed of 37. A budget
  // between two step boundaries keeps rounding from changing the count.
  for (Case c : {Case{"no budget", 0, 1}, Case{"budget spent by a first pad", 0.51f, 26 + 1}}) {
    SCOPED_TRACE(c.name);
    StillAirCourse air;
    air.course.launch.vehicle->boostTime = c.budget;
    air.course.launch.body->SetMass(1);
    if (c.budget > 0) air.AddPad(2);
    air.AddPad(20);
    air.Start({0, 0, 10});
    // At z = 25 the vehicle, 3 units long, has left the last pad at z = 20 behind, so the speed is
    // final.
    ASSERT_TRUE(air.course.RunUntil([&] { return air.course.launch.body->position().z > 25; }, 4));
    // 50 N on 1 kg for one 0.02 s step adds 1 m/s.
    EXPECT_NEAR(air.course.launch.body->velocity().z, 10.f + c.pushedSteps, 0.01f);
    EXPECT_FALSE(air.course.launch.vehicle->boosting);
  }
}

// The boost is enabled and the crate flies through the pad, so the vehicle's own contact is the
// one thing missing. Start is not used, as it would launch the vehicle into the pad too.
TEST(VehicleBoost, OnlyTheVehicleTriggersAPad) {
  StillAirCourse air;
  rt::SceneObject* pad = air.AddPad(5);
  air.course.AddBox({.name = "Crate", .position = {0, 30, 3}, .size = {0.5f, 0.5f, 0.5f}, .mass = 1});
  air.course.Activate();
  air.course.launch.vehicle->EnableBoostButton();
  rt::Physics::SetGravity({0, 0, 0});
  // At 10 units a second the crate goes from z = 3 to about 13 in the second that follows, well
  // past the pad at 5.
  air.course.world.scene().Find("Crate")->GetComponent<rt::RigidBody>()->SetVelocity({0, 0, 10});
  air.course.RunFor(1);
  EXPECT_TRUE(pad->activeSelf());
  EXPECT_FALSE(air.course.launch.vehicle->boosting);
  EXPECT_EQ(air.course.CueCount(0), 0);
}

TEST(VehicleRelease, TheBotsGoAtFifteenOnlyOnceTwoSecondsOfFlightHavePassed) {
  struct Case {
    const char* name;
    float climb;  // upward speed from a start below the release height
    bool released;
  };
  // Both start at 14, below the release height of 15. Without a climb the vehicle is still at 14
  // after 2 s and the bots go. Climbing at 2, it passes 15 after 0.5 s, too early for a release,
  // and is at 18 when the 2 s are up.
  for (Case c : {Case{"still low at 2 s", 0, true}, Case{"back above 15 by 2 s", 2, false}}) {
    SCOPED_TRACE(c.name);
    CourseScene course({.vehiclePosition = {0, 14, 0}, .withSlingshot = false});
    course.AddSeatedBot("Bot", {0, 14.5f, 0});
    course.Activate();
    // Without gravity the height depends on the climb speed alone.
    rt::Physics::SetGravity({0, 0, 0});
    course.Launch({0, c.climb, 0});
    course.RunFor(1.95);
    EXPECT_FALSE(course.launch.botsManager->haveBotsRleased);
    course.RunFor(0.1);
    EXPECT_EQ(course.launch.botsManager->haveBotsRleased, c.released);
  }
}

TEST(VehicleHeightLock, AboveFortyTwoTheVehicleFliesLevelUntilTheDestination) {
  CourseScene course({.vehiclePosition = {0, 40, 0}, .withSlingshot = false});
  // The zone reaches from y = 33 to 53, so the vehicle meets it while flying level just above 42.
  rt::SceneObject* zone =
      course.AddBox({.name = "Destination", .position = {0, 43, 30}, .size = {20, 20, 1}, .trigger = true});
  zone->AddComponent<game::DestinationTrigger>();
  course.Activate();
  course.Launch({0, 8, 10});
  ASSERT_TRUE(course.RunUntil([&] { return course.launch.vehicle->heightLocked(); }, 1));
  EXPECT_FALSE(course.launch.body->useGravity());
  EXPECT_NEAR(course.launch.body->velocity().y, 0, 1e-4);
  float levelHeight = course.launch.body->position().y;
  // Gravity is not switched off in this test, so a level second shows that the lock took the body
  // out of it.
  course.RunFor(1);
  EXPECT_NEAR(course.launch.body->position().y, levelHeight, 1e-3) << "global gravity does not reach it";

  ASSERT_TRUE(course.RunUntil([&] { return course.world.log().Contains("Bringing vehicle to ground"); }, 3));
  EXPECT_TRUE(course.launch.body->useGravity());
  course.RunFor(0.5);
  EXPECT_LT(course.launch.body->position().y, levelHeight - 0.5f);
}

// The vehicle is never launched and stays idle, so the lock depends on height and not on flight.
TEST(VehicleHeightLock, AVehiclePlacedAboveFortyTwoIsLockedOnItsFirstFrame) {
  CourseScene course({.vehiclePosition = {0, 45, 0}, .withSlingshot = false});
  course.Activate();
  course.Frame();
  EXPECT_TRUE(course.launch.vehicle->heightLocked());
  EXPECT_FALSE(course.launch.body->useGravity());
  EXPECT_EQ(course.launch.vehicle->vehicleState, game::Vehicle::VehicleState::idle);
}

TEST(VehicleBreak, AnObstacleBreaksTheVehicleAndReleasesTheBotsOnTheSpot) {
  CourseScene course({.vehiclePosition = {0, 30, 0}, .withSlingshot = false});
  TestBot bot = course.AddSeatedBot("Bot", {0, 30.5f, 0});
  rt::SceneObject* wall = course.AddBox({.name = "Wall", .position = {0, 30, 8}, .size = {10, 10, 1}});
  wall->AddComponent<game::Obstacle>();
  // Long enough that the boost would still be running at the wall, so finding it off shows that
  // the break ended it.
  course.launch.vehicle->boostTime = 10;
  course.Activate();
  // An unusual value, so that reading -9.81 after the hit proves a reset.
  rt::Physics::SetGravity({0, -3, 0});
  course.Launch({0, 0, 15});
  course.launch.vehicle->EnableTheBoostAbility();

  ASSERT_TRUE(course.RunUntil([&] { return course.broken->activeSelf(); }, 2)) << "Bullet reported the contact";
  double hit = rt::Time::time();
  EXPECT_FALSE(course.unbroken->activeSelf());
  EXPECT_FALSE(course.launch.vehicle->boosting);
  EXPECT_FALSE(course.launch.vehicle->enabled());
  EXPECT_FALSE(course.launch.vehicle->boostButton->activeSelf());
  EXPECT_TRUE(course.launch.botsManager->haveBotsRleased);
  // Before the hit the vehicle flew at 15 or more, so bots released ahead of the zeroing would
  // carry that speed along.
  EXPECT_NEAR(bot.root->velocity().z, 0, 1e-4) << "the bots leave with the zeroed vehicle velocity";
  EXPECT_NEAR(bot.bones[0]->velocity().z, 0, 0.5);
  EXPECT_NEAR(rt::Physics::gravity().y, -9.81f, 1e-5) << "the obstacle resets gravity after the break";
  std::vector<int> cues = course.Cues();
  // Takes the last four cues only, since the launch and the boost may have played others before
  // the hit.
  std::vector<int> fromBreak(cues.end() - 4, cues.end());
  EXPECT_EQ(fromBreak, (std::vector<int>{6, 3, 4, 3})) << "release, the break's two, then the obstacle's";
  EXPECT_EQ(course.PulseCount(rt::Haptics::Kind::Failure), 1);

  // The failure is due 4 s after the hit: none has come at 3.9 s, and exactly one at 4.1 s.
  course.RunFor(3.9);
  EXPECT_TRUE(course.outcome->fails.empty());
  course.RunFor(0.2);
  ASSERT_EQ(course.outcome->fails.size(), 1u);
  EXPECT_NEAR(course.outcome->fails[0] - hit, 4.0, 0.05);
}

// Raises both events directly, so neither a wall nor a zone is needed. The obstacle must come
// first: an unbroken vehicle answers the destination with the log line checked here.
TEST(VehicleBreak, ABrokenVehicleNoLongerHearsTheDestination) {
  CourseScene course({.vehiclePosition = {0, 30, 0}, .withSlingshot = false});
  course.Activate();
  course.Launch({0, 0, 0});
  game::Obstacle::OnCollidingObstacle.Raise();
  game::DestinationTrigger::OnTriggeringDestinationTrigger.Raise();
  EXPECT_FALSE(course.world.log().Contains("Bringing vehicle to ground"));
}

}  // namespace
